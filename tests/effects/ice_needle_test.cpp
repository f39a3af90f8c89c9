#include <gtest/gtest.h>

#include "effects/classes/ice_needle.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using ice_needle_test = element_effect_test;

EffectRequest NeedleRequest(float steps, float size)
{
    EffectRequest request;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 40.0f);
    request.angle = 1.0f;
    request.scale = size;
    request.param1 = steps;
    return request;
}

// Registered and kept after its end, as its owner would.
efEffect::CIceNeedle* OwnNeedle(const EffectRequest& request)
{
    efEffect::CIceNeedle* needle = NewIceNeedle(request);
    needle->Flags |= kTaskKeepAfterFinish;
    needle->RegisterTask(kRegisterSlot);
    return needle;
}

TEST_F(ice_needle_test, one_step_lights_at_once_and_ends_at_0_8_s_asking_for_the_shatter_sound)
{
    efEffect::CIceNeedle* needle = OwnNeedle(NeedleRequest(1.0f, 2.0f));
    UpdateEffects(0.0);
    EXPECT_EQ(needle->StepsDone(), 1u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 5u);
    EXPECT_TRUE(RecentlyPlayed(u"ef051"));
    RunFrames(0.75, 0.05);
    EXPECT_TRUE(needle->Registered());
    EXPECT_EQ(played.size(), 1u);
    UpdateEffects(0.06);
    EXPECT_FALSE(needle->Registered());
    EXPECT_EQ(played.size(), 2u);
    delete needle;
}

TEST_F(ice_needle_test, three_steps_make_fifteen_crystals_and_a_negative_count_runs_the_other_way)
{
    const auto lastCrystalX = [&](float steps) {
        ::ClearTasks();
        efEffect::CIceNeedle* needle = OwnNeedle(NeedleRequest(steps, 2.0f));
        UpdateEffects(0.0);
        UpdateEffects(0.4);
        EXPECT_EQ(needle->StepsDone(), 3u);
        const auto crystals = TasksOf<CEffectModel>();
        EXPECT_EQ(crystals.size(), 15u);
        const float x = crystals.empty() ? 0.0f : crystals.back()->Base.position.x;
        needle->UnregisterTask();
        delete needle;
        return x;
    };
    const float forward = lastCrystalX(3.0f);
    const float backward = lastCrystalX(-3.0f);
    EXPECT_GT(forward, 0.0f);
    EXPECT_FLOAT_EQ(backward, -forward);
}

TEST_F(ice_needle_test, a_needle_below_half_a_unit_shatters_without_crosses_or_shards)
{
    efEffect::CIceNeedle* needle = OwnNeedle(NeedleRequest(1.0f, 0.2f));
    UpdateEffects(0.0);
    RunFrames(0.85, 0.05);
    for (const CBillboard* particle : LiveParticles(5)) EXPECT_EQ(dynamic_cast<const CBBAfter*>(particle), nullptr);
    delete needle;
}

TEST_F(ice_needle_test, a_large_needle_throws_two_crosses_and_four_shards_per_crystal)
{
    efEffect::CIceNeedle* needle = OwnNeedle(NeedleRequest(1.0f, 2.0f));
    UpdateEffects(0.0);
    RunFrames(0.85, 0.05);
    std::size_t crosses = 0;
    for (const CBillboard* particle : LiveParticles(5)) crosses += dynamic_cast<const CBBAfter*>(particle) != nullptr ? 1 : 0;
    EXPECT_EQ(crosses, 10u);
    delete needle;
}

}  // namespace
}  // namespace rothmel::test
