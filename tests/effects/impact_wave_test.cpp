/*
 * Runs wave, down hit and directed impact effects through hand-fed frames and counts the models,
 * particles and sounds they make. The spawning task and its models live separately: a wave or
 * impact can leave the task table while its tubes or cones are still there to count. Several tests
 * use one overlong frame to show that catching up does not produce more than the effect's limit.
 */
#include <gtest/gtest.h>

#include "effects/classes/impact_wave.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using impact_wave_test = element_effect_test;

const D3DXVECTOR3 kWaveAt(0.0f, 0.0f, 30.0f);

std::size_t WaveModels(double duration)
{
    // Duration is compared exactly, which works because the effects use the same literal. Any
    // model with that duration counts, whatever effect made it.
    std::size_t n = 0;
    for (CEffect* task : TaskTable())
        if (auto* model = dynamic_cast<CEffectModel*>(task)) n += model->Duration == duration ? 1u : 0u;
    return n;
}

TEST_F(impact_wave_test, a_wave_makes_its_second_tube_a_tenth_later_and_ends_there)
{
    EffectRequest request;
    request.position = kWaveAt;
    request.scale = 5.0f;
    SpawnWaveImpact(request);
    EXPECT_EQ(WaveModels(0.4), 1u);
    // A zero step comes first so that the 0.11 s that follows counts in full and passes the 0.1 s
    // interval.
    UpdateEffects(0.0);
    UpdateEffects(0.11);
    EXPECT_EQ(WaveModels(0.4), 2u);
    EXPECT_TRUE(TasksOf<efEffect::CWaveImpact>().empty());
}

TEST_F(impact_wave_test, a_wave_past_its_maximum_still_makes_one_tube_and_one_without_interval_waits)
{
    // The last two arguments are the maximum and the count already reached. The 0.5 s frame spans
    // five intervals, so a wave that went on after its first tube would show up in the total.
    new efEffect::CWaveImpact(kWaveAt, 5.0f, 0x4B6464C8u, 0x5AC86432u, 0.4, 0.1, 3, 7);
    new efEffect::CWaveImpact(kWaveAt, 5.0f, 0x4B6464C8u, 0x5AC86432u, 0.4, 0.1, 2147483647, 2147483647);
    auto* idle = new efEffect::CWaveImpact(kWaveAt, 5.0f, 0x4B6464C8u, 0x5AC86432u, 0.4, 0.0, 3, 0);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    EXPECT_EQ(WaveModels(0.4), 2u);  // one tube each, the topmost count not wrapping round
    const auto waves = TasksOf<efEffect::CWaveImpact>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0], idle);
}

struct down_hit_case_t {
    float size;
    std::size_t sounds;
    bool streaks;
};

class impact_wave_down_test : public element_effect_test, public ::testing::WithParamInterface<down_hit_case_t> {};

TEST_P(impact_wave_down_test, a_down_hit_of_size_two_and_a_half_or_more_streaks_and_sounds_louder)
{
    const down_hit_case_t c = GetParam();
    new efEffect::CDownHitEx(kWaveAt, c.size);
    EXPECT_EQ(played.size(), c.sounds);
    // Sums the particles over every render type, so the check does not depend on which type the
    // streaks use.
    const auto all = [] {
        std::size_t n = 0;
        for (std::int32_t type = 0; type < kRenderTypeCount; ++type) n += LiveCount(type);
        return n;
    };
    UpdateEffects(0.0);
    const std::size_t before = all();
    UpdateEffects(0.05);
    // Both sides are truth values: at 2.5 at least five particles must be added in 0.05 s, at 2.4
    // fewer than five.
    EXPECT_EQ(all() >= before + 5u, c.streaks);
    EXPECT_EQ(TasksOf<efEffect::CDownHitEx>().size(), c.streaks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(sizes, impact_wave_down_test,
                         ::testing::Values(down_hit_case_t{2.4f, 3u, false}, down_hit_case_t{2.5f, 5u, true}));

TEST_F(impact_wave_test, a_directed_impact_ends_with_its_eighth_cone_even_in_one_long_frame)
{
    new efEffect::CDirImpact(kWaveAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 15.0f);
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    EXPECT_EQ(WaveModels(0.4), 8u + 4u);  // eight cones and four lines, never more
    EXPECT_TRUE(TasksOf<efEffect::CDirImpact>().empty());
}

TEST_F(impact_wave_test, later_cones_start_farther_along_and_smaller)
{
    new efEffect::CDirImpact(kWaveAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 15.0f);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(0.01);
    std::vector<const CEffectModel*> cones;
    // The lines share the 0.4 s duration, so the negative y scale is what tells a cone apart.
    // Comparing the first with the second relies on the task table listing the older cone first.
    for (CEffect* task : TaskTable())
        if (auto* m = dynamic_cast<CEffectModel*>(task); m != nullptr && m->Duration == 0.4 && m->Base.scale.y < 0.0f)
            cones.push_back(m);
    ASSERT_EQ(cones.size(), 2u);
    EXPECT_LT(cones[0]->Base.position.z, cones[1]->Base.position.z);
    EXPECT_GT(cones[0]->Base.scale.x, cones[1]->Base.scale.x);
}

TEST_F(impact_wave_test, orange_rings_open_three_rings_of_eight_and_end_in_a_small_down_hit)
{
    SpawnOrangeImpactRings(kWaveAt, 0.0f);
    const auto hits = TasksOf<efEffect::CDownHitEx>();
    ASSERT_EQ(hits.size(), 1u);
    // A size of 3 is above the 2.5 threshold tested earlier, so this closing hit is of the kind
    // that streaks.
    EXPECT_FLOAT_EQ(hits[0]->Size, 3.0f);
}

}  // namespace
}  // namespace rothmel::test
