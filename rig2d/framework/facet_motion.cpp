#include "rig2d/framework/facet_motion.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "rig2d/framework/facet_json_holder.h"
#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

namespace {

constexpr std::int32_t kMostTargets = 64;

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

float LinearSegment(const FacetMotionPoint* p, float time)
{
    const float u = std::max(0.0f, (time - p[0].time) / (p[1].time - p[0].time));
    return p[0].value + (p[1].value - p[0].value) * u;
}

float BezierValue(const FacetMotionPoint* p, float u)
{
    const float a = Lerp(p[0].value, p[1].value, u);
    const float b = Lerp(p[1].value, p[2].value, u);
    const float c = Lerp(p[2].value, p[3].value, u);
    return Lerp(Lerp(a, b, u), Lerp(b, c, u), u);
}

float PlainBezierSegment(const FacetMotionPoint* p, float time)
{
    return BezierValue(p, std::max(0.0f, (time - p[0].time) / (p[3].time - p[0].time)));
}

float SolvedBezierSegment(const FacetMotionPoint* p, float time)
{
    return BezierValue(p, SolveBezierTime(p, time));
}

float SteppedSegment(const FacetMotionPoint* p, float)
{
    return p[0].value;
}

float InverseSteppedSegment(const FacetMotionPoint* p, float)
{
    return p[1].value;
}

std::int32_t LastPointOffset(const FacetMotionSegment& segment)
{
    return segment.segmentKind == 1 ? 3 : 1;
}

float Clamp01(float u)
{
    return std::min(1.0f, std::max(0.0f, u));
}

bool NearMiddle(float root)
{
    return std::fabs(root - 0.5f) < 0.51f;
}

}  // namespace

float EaseSine(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return 0.5f - 0.5f * std::cos(x * kPi);
}

float SolveBezierTime(const FacetMotionPoint* points, float time)
{
    constexpr float kTolerance = 0.00001f;
    const float x1 = points[0].time, x2 = points[1].time, x3 = points[2].time, x4 = points[3].time;
    const float a = x4 - 3 * x3 + 3 * x2 - x1;
    const float b = 3 * x3 - 6 * x2 + 3 * x1;
    const float c = 3 * x2 - 3 * x1;
    const float d = x1 - time;
    if (std::fabs(a) < kTolerance) {
        if (std::fabs(b) < kTolerance)
            return Clamp01(std::fabs(c) >= kTolerance ? -d / c : -d);
        return Clamp01(-(c + std::sqrt(c * c - 4 * b * d)) / (2 * b));
    }
    const float nb = b / a, nc = c / a, nd = d / a;
    const float p = (3 * nc - nb * nb) / 3;
    const float q = (2 * nb * nb * nb - 9 * nb * nc + 27 * nd) / 27;
    const float h = q / 2;
    const float disc = (p / 3) * (p / 3) * (p / 3) + h * h;
    if (disc < 0.0f) {
        const float r = std::sqrt((-p / 3) * (-p / 3) * (-p / 3));
        const float phi = std::acos(std::min(1.0f, std::max(-1.0f, -q / (2 * r))));
        const float k = 2 * std::cbrt(r);
        const float root1 = k * std::cos(phi / 3) - nb / 3;
        if (NearMiddle(root1))
            return Clamp01(root1);
        const float root2 = k * std::cos((phi + 6.2831855f) / 3) - nb / 3;
        if (NearMiddle(root2))
            return Clamp01(root2);
        return Clamp01(k * std::cos((phi + 12.566371f) / 3) - nb / 3);
    }
    if (disc == 0.0f) {
        const float w = h < 0.0f ? std::cbrt(-h) : -std::cbrt(h);
        const float root1 = 2 * w - nb / 3;
        if (NearMiddle(root1))
            return Clamp01(root1);
        return Clamp01(-w - nb / 3);
    }
    const float s = std::sqrt(disc);
    return Clamp01(std::cbrt(s - h) - std::cbrt(s + h) - nb / 3);
}

float EvaluateCurve(const MotionCurveTable& table, std::int32_t curveIndex, float time)
{
    const FacetMotionCurve& curve = table.curves[curveIndex];
    if (curve.segmentTotal == 0)
        return table.points.Count() > 0 ? table.points[0].value : 0.0f;
    const FacetMotionSegment* segment = nullptr;
    for (std::int32_t s = 0; s < curve.segmentTotal; ++s) {
        segment = &table.segments[curve.firstSegment + s];
        if (table.points[segment->firstPoint + LastPointOffset(*segment)].time > time)
            return segment->evaluator(&table.points[segment->firstPoint], time);
    }
    return table.points[segment->firstPoint + LastPointOffset(*segment)].value;
}

const fctVector<const fctString*>& AFacetMotion::CollectEvents(float, float)
{
    return firedEvents_;
}

void AFacetMotion::Destroy(AFacetMotion* motion)
{
    FrameworkDelete(motion);
}

void AFacetMotion::AdvanceEntry(FacetModel* model, FacetMotionQueueEntry* entry, float userTime)
{
    if (!entry->enabled || entry->ended)
        return;
    AFacetMotion& motion = *entry->motion;
    if (!entry->begun) {
        entry->begun = true;
        entry->beginTime = userTime - motion.startOffset_;
        entry->fadeInBegin = userTime;
        if (entry->stopTime < 0.0f) {
            const float duration = motion.TotalLength();
            entry->stopTime = duration > 0.0f ? entry->beginTime + duration : -1.0f;
        }
    }
    const float fadeIn =
        motion.fadeInLength_ == 0.0f ? 1.0f : EaseSine((userTime - entry->fadeInBegin) / motion.fadeInLength_);
    const float fadeOut = motion.fadeOutLength_ == 0.0f || entry->stopTime < 0.0f
        ? 1.0f
        : EaseSine((entry->stopTime - userTime) / motion.fadeOutLength_);
    const float weight = motion.motionWeight_ * fadeIn * fadeOut;
    entry->lastUpdateTime = userTime;
    entry->lastUpdateWeight = weight;
    motion.ApplyToModel(model, userTime, weight, entry);
    if (entry->stopTime > 0.0f && userTime > entry->stopTime)
        entry->ended = true;
}

FacetMotion::~FacetMotion()
{
    FrameworkDelete(curveTable_);
}

FacetMotion* FacetMotion::FromJson(const std::uint8_t* bytes, std::size_t size, FinishHandler handler)
{
    auto* motion = FrameworkNew<FacetMotion>();
    if (!motion->Load(bytes, size)) {
        Destroy(motion);
        return nullptr;
    }
    motion->frameRate_ = motion->curveTable_->fps;
    motion->cycleLength_ = motion->curveTable_->duration;
    motion->finishHandler_ = handler;
    return motion;
}

namespace {

// Appends a curve's segments from its flat Segments list, within the table's declared sizes.
class CurveReader {
public:
    CurveReader(MotionCurveTable& table, bool restrictedBeziers) : table_(table), restricted_(restrictedBeziers) {}

    bool Read(FacetMotionCurve& curve, Utils::Value& list)
    {
        curve.firstSegment = segmentCursor_;
        const std::int32_t length = list.ElementCount();
        std::int32_t p = 0;
        while (p < length) {
            std::int32_t first = pointCursor_ - 1;
            if (p == 0) {
                if (!StorePoints(list, 0, 1))
                    return false;
                first = pointCursor_ - 1;
                p = 2;
                if (p >= length)
                    break;
            }
            const std::int32_t code = list[p].AsInt();
            if (code < 0 || code > 3 || segmentCursor_ >= table_.segments.Count())
                return false;
            FacetMotionSegment& segment = table_.segments[segmentCursor_];
            segment.firstPoint = first;
            segment.segmentKind = code;
            const std::int32_t points = code == 1 ? 3 : 1;
            segment.evaluator = code == 0 ? LinearSegment
                : code == 1 ? (restricted_ ? PlainBezierSegment : SolvedBezierSegment)
                : code == 2 ? SteppedSegment
                            : InverseSteppedSegment;
            if (!StorePoints(list, p + 1, points))
                return false;
            p += 1 + 2 * points;
            ++curve.segmentTotal;
            ++segmentCursor_;
        }
        return true;
    }

private:
    bool StorePoints(Utils::Value& list, std::int32_t from, std::int32_t count)
    {
        if (pointCursor_ + count > table_.points.Count())
            return false;
        for (std::int32_t k = 0; k < count; ++k) {
            table_.points[pointCursor_] = {list[from + 2 * k].AsFloat(), list[from + 2 * k + 1].AsFloat()};
            ++pointCursor_;
        }
        return true;
    }

    MotionCurveTable& table_;
    bool restricted_;
    std::int32_t segmentCursor_ = 0;
    std::int32_t pointCursor_ = 0;
};

float FadeFromMeta(Utils::Value& meta, const char* key)
{
    Utils::Value& value = meta[key];
    if (value.HoldsNull())
        return 1.0f;
    const float seconds = value.AsFloat();
    return seconds < 0.0f ? 1.0f : seconds;
}

float CurveFade(Utils::Value& curve, const char* key)
{
    Utils::Value& value = curve[key];
    return value.HoldsNull() ? -1.0f : value.AsFloat();
}

}  // namespace

bool FacetMotion::Load(const std::uint8_t* bytes, std::size_t size)
{
    curveTable_ = FrameworkNew<MotionCurveTable>();
    FacetJsonHolder holder(bytes, size);
    if (!holder.Document())
        return false;
    Utils::Value& root = holder.Root();
    Utils::Value& meta = root["Meta"];
    MotionCurveTable& table = *curveTable_;
    table.duration = meta["Duration"].AsFloat();
    table.loop = meta["Loop"].AsBool();
    table.fps = meta["Fps"].AsFloat();
    const bool restricted = meta["AreBeziersRestricted"].AsBool();
    fadeInLength_ = FadeFromMeta(meta, "FadeInTime");
    fadeOutLength_ = FadeFromMeta(meta, "FadeOutTime");
    const std::int32_t curveCount = meta["CurveCount"].AsInt();
    const std::int32_t segmentCount = meta["TotalSegmentCount"].AsInt();
    const std::int32_t pointCount = meta["TotalPointCount"].AsInt();
    const std::int32_t userDataCount = meta["UserDataCount"].AsInt();
    // Every declared element takes at least one byte of the text: larger counts are not a motion.
    const auto fits = [size](std::int32_t count) { return count >= 0 && static_cast<std::size_t>(count) <= size; };
    if (!fits(curveCount) || curveCount > INT16_MAX || !fits(segmentCount) || !fits(pointCount) || !fits(userDataCount)) {
        FrameworkLog(kLogError, "[FCT][E]Motion counts in Meta are out of range.\n");
        return false;
    }
    table.curveCount = static_cast<std::int16_t>(curveCount);
    table.curves.Resize(curveCount);
    table.segments.Resize(segmentCount);
    table.points.Resize(pointCount);
    Utils::Value& curves = root["Curves"];
    CurveReader reader(table, restricted);
    const std::int32_t readable = std::min(curveCount, curves.HoldsList() ? curves.ElementCount() : 0);
    for (std::int32_t i = 0; i < readable; ++i) {
        Utils::Value& source = curves[i];
        FacetMotionCurve& curve = table.curves[i];
        Utils::Value& target = source["Target"];
        if (target.SameAs("Parameter")) {
            curve.target = 1;
        } else if (target.SameAs("PartOpacity")) {
            curve.target = 2;
        } else if (!target.SameAs("Model")) {
            FrameworkLog(kLogWarning, "[FCT][W]Warning : Unable to get segment type from Curve! The number of "
                                      "\"CurveCount\" may be incorrect!\n");
        }
        curve.id = InternName(source["Id"].CharData());
        curve.fadeInTime = CurveFade(source, "FadeInTime");
        curve.fadeOutTime = CurveFade(source, "FadeOutTime");
        if (!reader.Read(curve, source["Segments"])) {
            FrameworkLog(kLogError, "[FCT][E]Motion curve %d does not fit the declared segments and points.\n", i);
            return false;
        }
    }
    Utils::Value& userData = root["UserData"];
    const std::int32_t events = std::min(userDataCount, userData.HoldsList() ? userData.ElementCount() : 0);
    table.userDataCount = events;
    table.events.Resize(events);
    for (std::int32_t i = 0; i < events; ++i) {
        table.events[i].eventTime = userData[i]["Time"].AsFloat();
        table.events[i].value = userData[i]["Value"].CharData();
    }
    return true;
}

const fctVector<const fctString*>& FacetMotion::CollectEvents(float before, float now)
{
    firedEvents_.Resize(0);
    for (const FacetMotionEvent& event : curveTable_->events) {
        if (before < event.eventTime && event.eventTime <= now)
            firedEvents_.PushBack(&event.value);
    }
    return firedEvents_;
}

std::int32_t FacetMotion::OpacityCurveIndex()
{
    for (std::int32_t i = 0; i < curveTable_->curves.Count(); ++i) {
        const FacetMotionCurve& curve = curveTable_->curves[i];
        if (curve.target == 0 && curve.id && curve.id->Name() == "Opacity")
            return i;
    }
    return -1;
}

FacetId* FacetMotion::OpacityCurveId(std::int32_t index)
{
    if (index < 0 || index >= curveTable_->curves.Count())
        return nullptr;
    const FacetMotionCurve& curve = curveTable_->curves[index];
    if (curve.target != 0 || !curve.id || !(curve.id->Name() == "Opacity"))
        return nullptr;
    return InternName(curve.id->Name());
}

void FacetMotion::ApplyToModel(FacetModel* model, float userTime, float fadeWeight, FacetMotionQueueEntry* entry)
{
    if (!blinkCurveId_) {
        blinkCurveId_ = InternName("EyeBlink");
        mouthCurveId_ = InternName("LipSync");
        opacityCurveId_ = InternName("Opacity");
    }
    const MotionCurveTable& table = *curveTable_;
    const float localTime = std::max(0.0f, userTime - entry->beginTime);
    if (blinkTargets_.Count() > kMostTargets)
        FrameworkLog(kLogDebug, "[FCT][D]too many eye blink targets : %d\n", blinkTargets_.Count());
    if (mouthTargets_.Count() > kMostTargets)
        FrameworkLog(kLogDebug, "[FCT][D]too many lip sync targets : %d\n", mouthTargets_.Count());
    const std::int32_t blinkCount = std::min(blinkTargets_.Count(), kMostTargets);
    const std::int32_t mouthCount = std::min(mouthTargets_.Count(), kMostTargets);
    const float motionFadeIn =
        fadeInLength_ <= 0.0f ? 1.0f : EaseSine((userTime - entry->fadeInBegin) / fadeInLength_);
    const float motionFadeOut = fadeOutLength_ <= 0.0f || entry->stopTime < 0.0f
        ? 1.0f
        : EaseSine((entry->stopTime - userTime) / fadeOutLength_);
    float time = localTime;
    if (repeats_) {
        // A cycle without length cannot repeat: it stays at its start.
        if (table.duration <= 0.0f)
            time = 0.0f;
        else if (time > table.duration)
            time -= table.duration * std::ceil(time / table.duration - 1.0f);
        while (table.duration > 0.0f && time > table.duration)
            time -= table.duration;
    }

    float blinkValue = FLT_MAX, mouthValue = FLT_MAX;
    std::int32_t c = 0;
    const std::int32_t curves = table.curves.Count();
    for (; c < curves && table.curves[c].target == 0; ++c) {
        const float value = EvaluateCurve(table, c, time);
        const FacetId* id = table.curves[c].id;
        if (id == blinkCurveId_) {
            blinkValue = value;
        } else if (id == mouthCurveId_) {
            mouthValue = value;
        } else if (id == opacityCurveId_) {
            curveOpacity_ = value;
            model->WriteWholeOpacity(OpacityValue());
        }
    }
    std::uint64_t blinkDone = 0, mouthDone = 0;
    for (; c < curves && table.curves[c].target == 1; ++c) {
        const FacetMotionCurve& curve = table.curves[c];
        const std::int32_t index = model->ParameterSlot(curve.id);
        if (index == -1)
            continue;
        const float current = model->ReadParameter(index);
        float value = EvaluateCurve(table, c, time);
        if (blinkValue != FLT_MAX) {
            for (std::int32_t k = 0; k < blinkCount; ++k) {
                if (blinkTargets_[k] == curve.id) {
                    value *= blinkValue;
                    blinkDone |= std::uint64_t{1} << k;
                    break;
                }
            }
        }
        if (mouthValue != FLT_MAX) {
            for (std::int32_t k = 0; k < mouthCount; ++k) {
                if (mouthTargets_[k] == curve.id) {
                    value += mouthValue;
                    mouthDone |= std::uint64_t{1} << k;
                    break;
                }
            }
        }
        float v;
        if (curve.fadeInTime < 0.0f && curve.fadeOutTime < 0.0f) {
            v = current + (value - current) * fadeWeight;
        } else {
            const float fin = curve.fadeInTime < 0.0f ? motionFadeIn
                : curve.fadeInTime == 0.0f            ? 1.0f
                                                      : EaseSine((userTime - entry->fadeInBegin) / curve.fadeInTime);
            const float fout = curve.fadeOutTime < 0.0f                          ? motionFadeOut
                : curve.fadeOutTime == 0.0f || entry->stopTime < 0.0f ? 1.0f
                                                                      : EaseSine((entry->stopTime - userTime) / curve.fadeOutTime);
            v = current + (value - current) * (motionWeight_ * fin * fout);
        }
        model->WriteParameter(index, v);
    }
    if (blinkValue != FLT_MAX) {
        for (std::int32_t k = 0; k < blinkCount; ++k) {
            if (blinkDone & (std::uint64_t{1} << k))
                continue;
            const float current = model->ReadParameter(blinkTargets_[k]);
            model->WriteParameter(blinkTargets_[k], current + (blinkValue - current) * fadeWeight);
        }
    }
    if (mouthValue != FLT_MAX) {
        for (std::int32_t k = 0; k < mouthCount; ++k) {
            if (mouthDone & (std::uint64_t{1} << k))
                continue;
            const float current = model->ReadParameter(mouthTargets_[k]);
            model->WriteParameter(mouthTargets_[k], current + (mouthValue - current) * fadeWeight);
        }
    }
    for (; c < curves && table.curves[c].target == 2; ++c) {
        const std::int32_t index = model->ParameterSlot(table.curves[c].id);
        if (index != -1)
            model->WriteParameter(index, EvaluateCurve(table, c, time));
    }
    if (localTime >= table.duration) {
        if (repeats_) {
            entry->beginTime = userTime;
            if (refadeOnRepeat_)
                entry->fadeInBegin = userTime;
        } else {
            if (finishHandler_)
                finishHandler_(this);
            entry->ended = true;
        }
    }
    lastFadeWeight_ = fadeWeight;
}

}  // namespace Rig2D::Facet::Framework
