// Motions: the base of everything a motion queue plays, with its fade rules, and the keyframed
// curves of a rigmotion.json file evaluated every frame.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"
#include "rig2d/framework/motion_queue.h"

namespace Rig2D::Facet::Framework {

// Sine easing of x, 0 below 0 and 1 above 1.
float EaseSine(float x);

// Base of playable motions. Copying is deleted, so motions are handled by pointer, and a subclass
// must at least supply ApplyToModel. The other virtuals have defaults that describe a motion with
// no known length and no opacity curve.
class AFacetMotion {
public:
    using FinishHandler = void (*)(AFacetMotion* motion);

    AFacetMotion() = default;
    AFacetMotion(const AFacetMotion&) = delete;
    AFacetMotion& operator=(const AFacetMotion&) = delete;

    // A negative length means there is no fixed end; FacetMotion also returns it while it repeats.
    virtual float TotalLength() { return -1.0f; }
    virtual float CycleLength() { return -1.0f; }
    virtual const fctVector<const fctString*>& CollectEvents(float before, float now);
    virtual bool HasOpacityCurve() { return false; }
    virtual std::int32_t OpacityCurveIndex() { return -1; }
    virtual FacetId* OpacityCurveId(std::int32_t) { return nullptr; }
    virtual float OpacityValue() { return 1.0f; }
    virtual ~AFacetMotion() = default;
    virtual void ApplyToModel(FacetModel* model, float userTime, float fadeWeight, FacetMotionQueueEntry* entry) = 0;

    static void Destroy(AFacetMotion* motion);
    static void AdvanceEntry(FacetModel* model, FacetMotionQueueEntry* entry, float userTime);

    float FadeInLength() const { return fadeInLength_; }
    float FadeOutLength() const { return fadeOutLength_; }
    void SetFadeInLength(float seconds) { fadeInLength_ = seconds; }
    void SetFadeOutLength(float seconds) { fadeOutLength_ = seconds; }
    void SetFinishHandler(FinishHandler handler) { finishHandler_ = handler; }
    float Weight() const { return motionWeight_; }
    void SetWeight(float weight) { motionWeight_ = weight; }

protected:
    // Starts negative, which no real length can be, so an unset fade can be told apart from a fade
    // of 0 seconds.
    float fadeInLength_ = -1.0f;
    float fadeOutLength_ = -1.0f;
    float motionWeight_ = 1.0f;
    float startOffset_ = 0.0f;
    fctVector<const fctString*> firedEvents_;
    FinishHandler finishHandler_ = nullptr;
};

struct FacetMotionPoint {
    float time = 0.0f;
    float value = 0.0f;
};

// One piece of a curve. The evaluator gets a bare pointer with no count, so the points a segment
// needs must lie next to each other in the table, starting at firstPoint; SolveBezierTime, for
// instance, reads four.
struct FacetMotionSegment {
    float (*evaluator)(const FacetMotionPoint* points, float time) = nullptr;
    std::int32_t firstPoint = 0;
    std::int32_t segmentKind = 0;
};

// A curve holds no keyframes itself but names a run in the table's segments: firstSegment 10 with
// segmentTotal 3 covers segments 10, 11 and 12.
struct FacetMotionCurve {
    std::int32_t target = 0;  // 0 model, 1 parameter, 2 part opacity
    FacetId* id = nullptr;
    std::int32_t segmentTotal = 0;
    std::int32_t firstSegment = 0;
    float fadeInTime = -1.0f;
    float fadeOutTime = -1.0f;
};

struct FacetMotionEvent {
    float eventTime = 0.0f;
    fctString value;
};

// Flat storage for a whole motion. Curves refer to segments and segments to points by index, so
// the links stay valid if a vector moves its storage, but inserting or reordering elements breaks
// them.
struct MotionCurveTable {
    float duration = 0.0f;
    bool loop = false;
    // Sixteen bits wide, so it can count no more than 32767 curves.
    std::int16_t curveCount = 0;
    std::int32_t userDataCount = 0;
    float fps = 0.0f;
    fctVector<FacetMotionCurve> curves;
    fctVector<FacetMotionSegment> segments;
    fctVector<FacetMotionPoint> points;
    fctVector<FacetMotionEvent> events;
};

// The value of a curve of the table at a time.
float EvaluateCurve(const MotionCurveTable& table, std::int32_t curve, float time);
// The Bezier parameter u in 0..1 at which the cubic of the four times reaches the time.
float SolveBezierTime(const FacetMotionPoint* points, float time);

// Keyframed motion over a MotionCurveTable. A default-constructed object has no table yet;
// FromJson is the way to get one filled from a file.
class FacetMotion : public AFacetMotion {
public:
    // A motion from rigmotion.json bytes, or null (logged) when the text does not parse or its
    // curves do not fit the tables its Meta declares.
    static FacetMotion* FromJson(const std::uint8_t* bytes, std::size_t size, FinishHandler handler);

    FacetMotion() = default;
    ~FacetMotion() override;

    // A 4 second motion reports 4 here when it plays once and -1 when it repeats, while
    // CycleLength gives 4 in both cases.
    float TotalLength() override { return repeats_ ? -1.0f : cycleLength_; }
    float CycleLength() override { return cycleLength_; }
    const fctVector<const fctString*>& CollectEvents(float before, float now) override;
    bool HasOpacityCurve() override { return OpacityCurveIndex() != -1; }
    std::int32_t OpacityCurveIndex() override;
    FacetId* OpacityCurveId(std::int32_t index) override;
    float OpacityValue() override { return curveOpacity_; }
    void ApplyToModel(FacetModel* model, float userTime, float fadeWeight, FacetMotionQueueEntry* entry) override;

    // Replaces both lists together, so a caller that wants to change one has to pass the other
    // again.
    void SetBlinkAndMouthTargets(const fctVector<FacetId*>& blink, const fctVector<FacetId*>& mouth)
    {
        blinkTargets_ = blink;
        mouthTargets_ = mouth;
    }
    void SetRepeats(bool repeats) { repeats_ = repeats; }
    void SetRefadeOnRepeat(bool refade) { refadeOnRepeat_ = refade; }
    float LastFadeWeight() const { return lastFadeWeight_; }
    // Dereferences the pointer without a check, so it may be called only on a motion whose table
    // has been loaded.
    const MotionCurveTable& Table() const { return *curveTable_; }

private:
    bool Load(const std::uint8_t* bytes, std::size_t size);

    float frameRate_ = 30.0f;
    float cycleLength_ = -1.0f;
    bool repeats_ = false;
    bool refadeOnRepeat_ = true;
    float lastFadeWeight_ = 0.0f;
    MotionCurveTable* curveTable_ = nullptr;
    fctVector<FacetId*> blinkTargets_;
    fctVector<FacetId*> mouthTargets_;
    FacetId* blinkCurveId_ = nullptr;
    FacetId* mouthCurveId_ = nullptr;
    FacetId* opacityCurveId_ = nullptr;
    // Stays at full opacity until a curve value replaces it.
    float curveOpacity_ = 1.0f;
};

}  // namespace Rig2D::Facet::Framework
