// A character settings file from untrusted bytes, asked every query, past the counts as well.
#include <cstdint>
#include <cstdlib>

#include "rig2d/app/model_setting_json.h"
#include "rig2d/framework/facet_framework.h"

using namespace Rig2D::Facet::Framework;

namespace {

// Runs once for each named group in the file and once more for a fixed name. The vectors live
// outside the loop, so from the second index on the lip getters receive whatever the previous
// index left in them.
void AskMotions(ModelSettingJsonEx& settings, const char* group)
{
    fctVector<FacetId*> ids;
    fctVector<float> numbers;
    settings.MotionGroupMemo(group);
    // The bound is inclusive on purpose: with a count of 2 the indices are 0, 1 and 2, the last
    // one past the end. A group with no motions is still asked for index 0.
    for (std::int32_t i = 0; i <= settings.MotionCountOf(group); ++i) {
        settings.MotionFileAt(group, i);
        settings.MotionSoundAt(group, i);
        settings.MotionFadeInAt(group, i);
        settings.MotionFadeOutAt(group, i);
        settings.MotionLipIds(group, i, ids);
        settings.MotionLipWeights(group, i, numbers);
        settings.MotionLipTimers(group, i, numbers);
        settings.MotionJumpIndex(group, i);
        settings.MotionEndDelay(group, i);
        settings.MotionBreathWeight(group, i);
    }
}

void AskEverything(ModelSettingJsonEx& settings)
{
    fctVector<FacetId*> ids;
    fctVector<float> numbers;
    fctMap<fctString, float> layout;
    settings.MoldFileName();
    settings.TextureFolder();
    // A file without textures reports 0 and still gets one query, at index 0; the other inclusive
    // loops here work the same way.
    for (std::int32_t i = 0; i <= settings.TextureCount(); ++i)
        settings.TextureFileAt(i);
    for (std::int32_t i = 0; i <= settings.HitAreaCount(); ++i) {
        settings.HitAreaIdAt(i);
        settings.HitAreaNameAt(i);
        settings.HitAreaAdjustmentAt(i);
    }
    settings.PhysicsFileName();
    settings.PoseFileName();
    settings.DisplayInfoFileName();
    settings.UserDataFileName();
    for (std::int32_t i = 0; i <= settings.ExpressionCount(); ++i) {
        settings.ExpressionNameAt(i);
        settings.ExpressionFileAt(i);
        settings.ExpressionPartsNo(i);
        settings.ExpressionLipIds(i, ids);
        settings.ExpressionLipWeights(i, numbers);
        settings.ExpressionLipTimers(i, numbers);
    }
    for (std::int32_t g = 0; g <= settings.MotionGroupCount(); ++g) {
        // The index equal to the count is asked too, so a null name is skipped instead of being
        // passed on as a group.
        if (const char* group = settings.MotionGroupNameAt(g))
            AskMotions(settings, group);
    }
    // Asked by literal name, so the motion getters also run when the file lists no groups or has
    // none called this.
    AskMotions(settings, "Idle");
    settings.ReadLayout(layout);
    for (std::int32_t i = 0; i <= settings.EyeBlinkIdCount(); ++i)
        settings.EyeBlinkIdAt(i);
    for (std::int32_t i = 0; i <= settings.LipSyncIdCount(); ++i)
        settings.LipSyncIdAt(i);
    settings.HasEyeBlinkGroup();
    settings.HasLipSyncGroup();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs for every input, before the settings object and the framework vectors of the queries
    // are built.
    StartFrameworkOnHeap(nullptr);
    ModelSettingJsonEx settings(data, size);
    AskEverything(settings);
    return 0;
}
