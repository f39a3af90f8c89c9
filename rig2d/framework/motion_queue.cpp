/*
 * Runs the list of playing motions on a clock the manager keeps. Play asks the entries already
 * there to fade out and appends the new one, so both run side by side for a while. Tick moves the
 * clock and passes it to AdvanceQueue, which updates each entry, reports its events, drops it once
 * ended and turns fade requests into stop times. Priorities sit on top: Reserve claims a level,
 * PlayWithPriority uses up the claim, and Tick frees the playing level when nothing is left
 * running.
 */
#include "rig2d/framework/motion_queue.h"

#include "rig2d/framework/facet_motion.h"

namespace Rig2D::Facet::Framework {

FacetMotionQueueEntry::~FacetMotionQueueEntry()
{
    if (ownsMotion && motion)
        AFacetMotion::Destroy(motion);
}

void FacetMotionQueueEntry::ScheduleFadeOut(float seconds, float queueTime)
{
    const float end = queueTime + seconds;
    fadeOutRequested = true;
    // The stop time can only move earlier, and a negative one means none is set yet. With a stop
    // at 5, a one-second fade asked at 3 gives 4; the same request at 3.1 would give 4.1 and
    // changes nothing, so repeating it each tick does not prolong the fade.
    if (stopTime < 0.0f || stopTime > end)
        stopTime = end;
}

FacetMotionQueueManager::~FacetMotionQueueManager()
{
    ClearQueue();
}

MotionHandle FacetMotionQueueManager::Play(AFacetMotion* motion, bool ownsMotion, float)
{
    if (!motion)
        return kInvalidMotionHandle;
    // Each earlier motion fades over its own length. The request is only noted here and gets its
    // stop time in the next AdvanceQueue.
    for (FacetMotionQueueEntry* entry : entries_) {
        if (entry && entry->motion)
            entry->RequestFadeOut(entry->motion->FadeOutLength());
    }
    auto* entry = FrameworkNew<FacetMotionQueueEntry>();
    entry->ownsMotion = ownsMotion;
    entry->motion = motion;
    entries_.PushBack(entry);
    // The handle is the entry's address, so it means nothing once the entry has been removed.
    return reinterpret_cast<MotionHandle>(entry);
}

void FacetMotionQueueManager::RemoveAt(std::int32_t index)
{
    FrameworkDelete(entries_[index]);
    // Later entries move down one place and keep their order, so a caller in a loop must look at
    // the same index again. Removing index 1 of A, B, C gives A, C, C and then A, C.
    for (std::int32_t i = index; i + 1 < entries_.Count(); ++i)
        entries_[i] = entries_[i + 1];
    entries_.Resize(entries_.Count() - 1);
}

bool FacetMotionQueueManager::AdvanceQueue(FacetModel* model, float queueTime)
{
    bool updated = false;
    std::int32_t i = 0;
    // The count is read afresh on each round, so an entry that a sink adds through Play is reached
    // in this same pass.
    while (i != entries_.Count()) {
        FacetMotionQueueEntry* entry = entries_[i];
        if (!entry || !entry->motion) {
            RemoveAt(i);
            continue;
        }
        AFacetMotion::AdvanceEntry(model, entry, queueTime);
        updated = true;
        // The window is relative to the motion's start: begun at 2.0, checked until 2.5 and now at
        // 2.6, it covers 0.5 to 0.6. This runs before the ended test, so the last stretch of a
        // motion still reports its events.
        const fctVector<const fctString*>& events = entry->motion->CollectEvents(
            entry->eventsCheckedUntil - entry->beginTime, queueTime - entry->beginTime);
        if (eventSink_) {
            for (const fctString* event : events)
                eventSink_(this, event, eventSinkData_);
        }
        entry->eventsCheckedUntil = queueTime;
        if (entry->ended) {
            RemoveAt(i);
            continue;
        }
        if (entry->fadeOutRequested)
            entry->ScheduleFadeOut(entry->requestedFadeOut, queueTime);
        ++i;
    }
    return updated;
}

// Also drops entries without a motion on the way; an empty queue counts as ended.
bool FacetMotionQueueManager::AllEnded()
{
    std::int32_t i = 0;
    while (i != entries_.Count()) {
        FacetMotionQueueEntry* entry = entries_[i];
        if (!entry || !entry->motion) {
            RemoveAt(i);
            continue;
        }
        if (!entry->ended)
            return false;
        ++i;
    }
    return true;
}

void FacetMotionQueueManager::ClearQueue()
{
    for (FacetMotionQueueEntry* entry : entries_)
        FrameworkDelete(entry);
    entries_.Clear();
}

MotionHandle FacetMotionManager::PlayWithPriority(AFacetMotion* motion, bool ownsMotion, std::int32_t priority)
{
    // A start at the reserved level uses up the reservation. Priorities are not compared here, so
    // a caller that wants the rule enforced asks Reserve first.
    if (priority == reservedPriority_)
        reservedPriority_ = 0;
    playingPriority_ = priority;
    return Play(motion, ownsMotion, clock_);
}

bool FacetMotionManager::Tick(FacetModel* model, float deltaSeconds)
{
    clock_ += deltaSeconds;
    const bool updated = AdvanceQueue(model, clock_);
    // Without this reset, Reserve would go on refusing levels up to that of a motion that has
    // already finished.
    if (AllEnded())
        playingPriority_ = 0;
    return updated;
}

bool FacetMotionManager::Reserve(std::int32_t priority)
{
    // The level must be above both others: with 2 playing and nothing reserved, 2 is refused and 3
    // accepted, and a second request for 3 then fails.
    if (priority <= reservedPriority_ || priority <= playingPriority_)
        return false;
    reservedPriority_ = priority;
    return true;
}

}  // namespace Rig2D::Facet::Framework
