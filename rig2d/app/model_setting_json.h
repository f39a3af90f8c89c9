// A character's settings file (.rigmodel.json): parsed once, then asked for file names, groups,
// hit areas and the motion and expression entries. It never opens files itself.
#pragma once
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"
#include "rig2d/framework/facet_json_holder.h"
#include "rig2d/framework/facet_string.h"

namespace Rig2D::Facet::Framework {

// The questions that can be asked of a character's settings whatever format they are stored in.
// Entries are addressed by index, or by group name and index for motions, with a matching count
// method to bound the loop.
class IFacetModelSetting {
public:
    // Virtual, so that a setting can be deleted through a pointer to this interface.
    virtual ~IFacetModelSetting() = default;

    virtual const char* MoldFileName() = 0;
    virtual std::int32_t TextureCount() = 0;
    // Derived from the texture names; the settings have no folder entry of their own.
    virtual const char* TextureFolder() = 0;
    virtual const char* TextureFileAt(std::int32_t index) = 0;
    virtual std::int32_t HitAreaCount() = 0;
    virtual FacetId* HitAreaIdAt(std::int32_t index) = 0;
    virtual const char* HitAreaNameAt(std::int32_t index) = 0;
    virtual const char* PhysicsFileName() = 0;
    virtual const char* PoseFileName() = 0;
    virtual const char* DisplayInfoFileName() = 0;
    virtual std::int32_t ExpressionCount() = 0;
    virtual const char* ExpressionNameAt(std::int32_t index) = 0;
    virtual const char* ExpressionFileAt(std::int32_t index) = 0;
    virtual std::int32_t MotionGroupCount() = 0;
    // Gives the name that the motion queries below take as their group; null when the index is out
    // of range.
    virtual const char* MotionGroupNameAt(std::int32_t index) = 0;
    virtual std::int32_t MotionCountOf(const char* group) = 0;
    virtual const char* MotionFileAt(const char* group, std::int32_t index) = 0;
    virtual const char* MotionSoundAt(const char* group, std::int32_t index) = 0;
    // Both fade times are negative when the settings give none, so test the sign before using
    // them.
    virtual float MotionFadeInAt(const char* group, std::int32_t index) = 0;
    virtual float MotionFadeOutAt(const char* group, std::int32_t index) = 0;
    virtual const char* UserDataFileName() = 0;
    // Fills the map with the layout's keys and numbers; false when there is no layout or it is
    // empty.
    virtual bool ReadLayout(fctMap<fctString, float>& layout) = 0;
    virtual std::int32_t EyeBlinkIdCount() = 0;
    virtual FacetId* EyeBlinkIdAt(std::int32_t index) = 0;
    virtual std::int32_t LipSyncIdCount() = 0;
    virtual FacetId* LipSyncIdAt(std::int32_t index) = 0;
};

// How a hit area's reported rectangle is shifted and widened.
struct HitAreaAdjustment {
    // The defaults change nothing: no shift, and a scale of 1 on both axes.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The JSON form of the settings, with further queries for lip sync, jumps, delays and hit areas
// that the interface lacks; code that needs those must hold this type. The holder base supplies
// the document that the cached nodes point into, so a query must not outlive it.
class ModelSettingJsonEx : public IFacetModelSetting, public FacetJsonHolder {
public:
    // Document() is null (and the reader has logged) when the text does not parse.
    ModelSettingJsonEx(const std::uint8_t* bytes, std::size_t size);

    const char* MoldFileName() override;
    std::int32_t TextureCount() override;
    // The pointer belongs to this object and is good only until the next call, which rebuilds the
    // string.
    const char* TextureFolder() override;
    const char* TextureFileAt(std::int32_t index) override;
    std::int32_t HitAreaCount() override;
    FacetId* HitAreaIdAt(std::int32_t index) override;
    const char* HitAreaNameAt(std::int32_t index) override;
    const char* PhysicsFileName() override;
    const char* PoseFileName() override;
    const char* DisplayInfoFileName() override;
    std::int32_t ExpressionCount() override;
    const char* ExpressionNameAt(std::int32_t index) override;
    const char* ExpressionFileAt(std::int32_t index) override;
    std::int32_t MotionGroupCount() override;
    const char* MotionGroupNameAt(std::int32_t index) override;
    std::int32_t MotionCountOf(const char* group) override;
    const char* MotionFileAt(const char* group, std::int32_t index) override;
    const char* MotionSoundAt(const char* group, std::int32_t index) override;
    float MotionFadeInAt(const char* group, std::int32_t index) override;
    float MotionFadeOutAt(const char* group, std::int32_t index) override;
    const char* UserDataFileName() override;
    bool ReadLayout(fctMap<fctString, float>& layout) override;
    std::int32_t EyeBlinkIdCount() override;
    FacetId* EyeBlinkIdAt(std::int32_t index) override;
    std::int32_t LipSyncIdCount() override;
    FacetId* LipSyncIdAt(std::int32_t index) override;

    // Tells a missing group from one that is present with no ids, for which the id count is 0
    // either way.
    bool HasEyeBlinkGroup();
    bool HasLipSyncGroup();
    // Each empties the output first and returns the count appended.
    std::int32_t ExpressionLipIds(std::int32_t index, fctVector<FacetId*>& ids);
    // Weights and timers are read from lists separate from the ids, so their counts can differ;
    // check each before using a shared index.
    std::int32_t ExpressionLipWeights(std::int32_t index, fctVector<float>& weights);
    std::int32_t ExpressionLipTimers(std::int32_t index, fctVector<float>& timers);
    std::int32_t MotionLipIds(const char* group, std::int32_t index, fctVector<FacetId*>& ids);
    std::int32_t MotionLipWeights(const char* group, std::int32_t index, fctVector<float>& weights);
    std::int32_t MotionLipTimers(const char* group, std::int32_t index, fctVector<float>& timers);
    // Gives -1 when the motion names no jump.
    std::int32_t MotionJumpIndex(const char* group, std::int32_t index);
    // Gives 0 when the motion names no delay.
    float MotionEndDelay(const char* group, std::int32_t index);

    std::int32_t ExpressionPartsNo(std::int32_t index);
    float MotionBreathWeight(const char* group, std::int32_t index);
    // The Memo of the group's first motion; "" when absent.
    const char* MotionGroupMemo(const char* group);
    // Gives the neutral adjustment for an area without any of the four keys.
    HitAreaAdjustment HitAreaAdjustmentAt(std::int32_t index);

private:
    // Each value is a position in nodes_, so the order must match the order in which the
    // constructor adds the nodes. The constructor's loop for a failed parse also relies on kGroups
    // being first and kHitAreas last.
    enum Node { kGroups, kMold, kMotions, kDisplayInfo, kExpressions, kTextures, kPhysics, kPose, kLayout, kHitAreas };

    // Needs no range check, because the constructor fills a slot for each enum value whether or
    // not the text parsed.
    Utils::Value& Cached(Node node) { return *nodes_[node]; }
    // The common route to a motion entry: first the group by name, then the motion by index.
    // Callers apply their own default to the key they read from it.
    Utils::Value& Motion(const char* group, std::int32_t index) { return Cached(kMotions)[group][index]; }
    // The first Groups element of that name, null when there is none.
    Utils::Value* GroupNamed(const char* name);

    // Pointers into the parsed tree, not owned here; they hold only as long as the document does.
    fctVector<Utils::Value*> nodes_;
    // Keeps the text behind the pointer that TextureFolder() returns.
    fctString textureFolder_;
};

}  // namespace Rig2D::Facet::Framework
