// Playing motions: queue entries with their start, fade and end times, the queue that advances
// them with its own clock and cross-fades new starts, and the manager's priority rules.
#pragma once
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_string.h"

namespace Rig2D::Facet::Framework {

class AFacetMotion;
class FacetModel;

// One playing motion with its state. Its times are readings of the queue's clock, not of the
// motion's own.
class FacetMotionQueueEntry {
public:
    FacetMotionQueueEntry() = default;
    // A copy of an entry that owns its motion would destroy that motion twice.
    FacetMotionQueueEntry(const FacetMotionQueueEntry&) = delete;
    FacetMotionQueueEntry& operator=(const FacetMotionQueueEntry&) = delete;
    virtual ~FacetMotionQueueEntry();

    // Only records the wish, since no queue time is known here; AdvanceQueue passes it to
    // ScheduleFadeOut.
    void RequestFadeOut(float seconds)
    {
        requestedFadeOut = seconds;
        fadeOutRequested = true;
    }
    void ScheduleFadeOut(float seconds, float queueTime);

    // When set, the entry's destructor destroys the motion; otherwise the caller must keep it
    // alive for as long as the entry exists.
    bool ownsMotion = false;
    AFacetMotion* motion = nullptr;
    bool enabled = true;
    // Once this is true, AdvanceQueue removes the entry in the same pass.
    bool ended = false;
    bool begun = false;
    float beginTime = -1.0f;
    float fadeInBegin = 0.0f;
    // Negative means that no stop is set, which ScheduleFadeOut tests before comparing.
    float stopTime = -1.0f;
    float lastUpdateTime = 0.0f;
    float lastUpdateWeight = 0.0f;
    // End of the last event window and start of the next, so consecutive ticks leave no gap
    // between them.
    float eventsCheckedUntil = 0.0f;
    float requestedFadeOut = 0.0f;
    bool fadeOutRequested = false;
};

using MotionHandle = std::intptr_t;
// Returned for a null motion; real handles are entry addresses.
constexpr MotionHandle kInvalidMotionHandle = -1;

// Owns its entries and deletes them when they end, when the queue is cleared and when it is itself
// destroyed.
class FacetMotionQueueManager {
public:
    using EventSink = void (*)(FacetMotionQueueManager* manager, const fctString* event, void* data);

    FacetMotionQueueManager() = default;
    FacetMotionQueueManager(const FacetMotionQueueManager&) = delete;
    FacetMotionQueueManager& operator=(const FacetMotionQueueManager&) = delete;
    virtual ~FacetMotionQueueManager();
    virtual bool AdvanceQueue(FacetModel* model, float queueTime);

    // A null motion leaves the running ones undisturbed.
    MotionHandle Play(AFacetMotion* motion, bool ownsMotion, float queueTime);
    bool AllEnded();
    void ClearQueue();
    // The data pointer is handed back with every event and is not owned, so it must stay valid
    // while the queue advances.
    void SetEventSink(EventSink sink, void* data)
    {
        eventSink_ = sink;
        eventSinkData_ = data;
    }
    std::int32_t EntryCount() const { return entries_.Count(); }
    // The index runs from 0 to EntryCount() - 1, and removing an entry shifts those behind it.
    FacetMotionQueueEntry* Entry(std::int32_t index) const { return entries_[index]; }

protected:
    // Advanced only by the manager's Tick, so motions stand still when Tick is not called.
    float clock_ = 0.0f;

private:
    void RemoveAt(std::int32_t index);

    fctVector<FacetMotionQueueEntry*> entries_;
    EventSink eventSink_ = nullptr;
    void* eventSinkData_ = nullptr;
};

class FacetMotionManager : public FacetMotionQueueManager {
public:
    MotionHandle PlayWithPriority(AFacetMotion* motion, bool ownsMotion, std::int32_t priority);
    bool Tick(FacetModel* model, float deltaSeconds);
    bool Reserve(std::int32_t priority);
    std::int32_t PlayingPriority() const { return playingPriority_; }
    std::int32_t ReservedPriority() const { return reservedPriority_; }
    void SetPlayingPriority(std::int32_t priority) { playingPriority_ = priority; }
    void SetReservedPriority(std::int32_t priority) { reservedPriority_ = priority; }

private:
    // Zero stands for nothing playing and nothing reserved, so with both at zero the lowest level
    // Reserve accepts is 1.
    std::int32_t playingPriority_ = 0;
    std::int32_t reservedPriority_ = 0;
};

}  // namespace Rig2D::Facet::Framework
