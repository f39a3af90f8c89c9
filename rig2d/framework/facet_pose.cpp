/*
 * Fades one part of each group in over the group's other parts. FromJson flattens the groups into
 * one part list plus a list of group sizes, and the other methods walk both with a running start
 * index. Apply binds names to the model's slots whenever it is given a different model, fades each
 * group, and last copies the leaders' opacities to their followers.
 */
#include "rig2d/framework/facet_pose.h"

#include <algorithm>

#include "rig2d/framework/facet_json_holder.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

namespace {

constexpr float kVisibleThreshold = 0.001f;
constexpr float kCrossing = 0.5f;
constexpr float kBackOpacityLimit = 0.15f;

}  // namespace

// Leaves the switch parameter at 1. Reset then overwrites it for group members, while a follower
// keeps the 1.
void FacetPose::PartData::Bind(FacetModel* model)
{
    switchParam = model->ParameterSlot(partName);
    partSlot = model->PartSlot(partName);
    model->WriteParameter(switchParam, 1.0f);
}

FacetPose* FacetPose::FromJson(const std::uint8_t* bytes, std::size_t size)
{
    FacetJsonHolder holder(bytes, size);
    if (!holder.Document())
        return nullptr;
    Utils::Value& root = holder.Root();
    auto* pose = FrameworkNew<FacetPose>();
    Utils::Value& fade = root["FadeInTime"];
    // A null fade time keeps the default of 0.5 seconds and a negative one is replaced by 0.5; 0
    // is accepted.
    if (!fade.HoldsNull()) {
        const float seconds = fade.AsFloat();
        pose->switchTime_ = seconds < 0.0f ? 0.5f : seconds;
    }
    Utils::Value& groups = root["Groups"];
    const std::int32_t groupCount = groups.HoldsList() ? groups.ElementCount() : 0;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        Utils::Value& group = groups[g];
        const std::int32_t partCount = group.HoldsList() ? group.ElementCount() : 0;
        for (std::int32_t j = 0; j < partCount; ++j) {
            PartData part;
            part.partName = InternName(group[j]["Id"].CharData());
            Utils::Value& links = group[j]["Link"];
            for (std::int32_t k = 0; links.HoldsList() && k < links.ElementCount(); ++k) {
                PartData follower;
                follower.partName = InternName(links[k].CharData());
                part.followers.PushBack(follower);
            }
            pose->parts_.PushBack(part);
        }
        // A group that is empty or not a list is recorded with size 0, so the sizes still add up
        // to the part count. Groups of 2 and 3 parts occupy parts_ 0 to 1 and 2 to 4.
        pose->groupSizes_.PushBack(partCount);
    }
    return pose;
}

void FacetPose::Destroy(FacetPose* pose)
{
    FrameworkDelete(pose);
}

void FacetPose::Reset(FacetModel* model)
{
    std::int32_t begin = 0;
    for (const std::int32_t count : groupSizes_) {
        for (std::int32_t j = begin; j < begin + count; ++j) {
            PartData& part = parts_[j];
            part.Bind(model);
            if (part.partSlot < 0)
                continue;
            const float opacity = j == begin ? 1.0f : 0.0f;
            model->WritePartOpacity(part.partSlot, opacity);
            model->WriteParameter(part.switchParam, opacity);
            for (PartData& follower : part.followers)
                follower.Bind(model);
        }
        begin += count;
    }
}

void FacetPose::FadeGroup(FacetModel* model, std::int32_t begin, std::int32_t count, float deltaSeconds)
{
    if (count == 0)
        return;
    std::int32_t visible = -1;
    float leadOpacity = 1.0f;
    for (std::int32_t j = begin; j < begin + count; ++j) {
        // The first part whose switch is on wins; the loop stops at a second one.
        if (model->ReadParameter(parts_[j].switchParam) <= kVisibleThreshold)
            continue;
        if (visible >= 0)
            break;
        visible = j;
        // With a fade time of 0 the quotient is infinite, or NaN when no time passed, and min with
        // 1.0f as first argument gives 1 in both cases.
        leadOpacity = std::min(1.0f, model->ReadPartOpacity(parts_[j].partSlot) + deltaSeconds / switchTime_);
    }
    // With no switch on, the first part is shown at full opacity at once, without a fade.
    if (visible < 0) {
        visible = begin;
        leadOpacity = 1.0f;
    }
    for (std::int32_t j = begin; j < begin + count; ++j) {
        const std::int32_t slot = parts_[j].partSlot;
        if (j == visible) {
            model->WritePartOpacity(slot, leadOpacity);
            continue;
        }
        float cap = leadOpacity < kCrossing ? 1.0f - leadOpacity * (1.0f - kCrossing) / kCrossing
                                            : (1.0f - leadOpacity) * kCrossing / (1.0f - kCrossing);
        // This product is how much background shows through both layers. At a lead of 0.3 the cap
        // is 0.7 and 0.3 * 0.7 = 0.21 exceeds 0.15, so the cap rises to 1 - 0.15 / 0.7, about
        // 0.79. At a lead of 1 the product is 0, so the division is never reached with a zero
        // divisor.
        const float back = (1.0f - cap) * (1.0f - leadOpacity);
        if (back > kBackOpacityLimit)
            cap = 1.0f - kBackOpacityLimit / (1.0f - leadOpacity);
        // The minimum only lowers a part, so one that is already hidden does not reappear.
        model->WritePartOpacity(slot, std::min(model->ReadPartOpacity(slot), cap));
    }
}

void FacetPose::Apply(FacetModel* model, float deltaSeconds)
{
    if (model != boundModel_)
        Reset(model);
    boundModel_ = model;
    deltaSeconds = std::max(0.0f, deltaSeconds);
    std::int32_t begin = 0;
    for (const std::int32_t count : groupSizes_) {
        FadeGroup(model, begin, count, deltaSeconds);
        begin += count;
    }
    // Runs after every group has faded, so followers receive this call's opacity.
    for (const PartData& part : parts_) {
        if (part.followers.Count() == 0)
            continue;
        const float opacity = model->ReadPartOpacity(part.partSlot);
        for (const PartData& follower : part.followers) {
            if (follower.partSlot >= 0)
                model->WritePartOpacity(follower.partSlot, opacity);
        }
    }
}

}  // namespace Rig2D::Facet::Framework
