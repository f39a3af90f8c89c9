/*
 * Builds slash, rotate-hit and cone effects on the task list and steps time by hand with
 * UpdateEffects. Results are read from three places: live billboards on layer 5, effect tasks
 * still registered, and the recorded sounds. An effect's first update sees no time, so the timed
 * tests spend one zero-length update before the frames that count. A negative Elapsed stands for a
 * start delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/classes/slash.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using slash_test = element_effect_test;

const D3DXVECTOR3 kSlashHitAt(0.0f, 5.0f, 30.0f);

// Streaks fall due at 0.04, 0.08 and 0.12 s, and the frames stop at 0.05, 0.10 and 0.13 s, so one
// new streak appears in each.
TEST_F(slash_test, a_slash_stretches_three_streaks_a_twenty_fifth_of_a_second_apart_and_ends_with_the_third)
{
    new efEffect::CIbukiSkill1(kSlashHitAt, 0x786464C8u, 0.5f, 70.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    EXPECT_EQ(LiveCount(5), 1u);
    const CBillboard* streak = LiveParticles(5).front();
    EXPECT_FLOAT_EQ(streak->StartDesc.rotation, 0.5f);
    EXPECT_FLOAT_EQ(streak->Channels[kChannelSize].a[0], 70.0f);
    UpdateEffects(0.05);
    EXPECT_EQ(LiveCount(5), 2u);
    UpdateEffects(0.03);
    EXPECT_EQ(LiveCount(5), 3u);
    EXPECT_TRUE(TasksOf<efEffect::CIbukiSkill1>().empty());
}

TEST_F(slash_test, one_long_frame_makes_every_due_streak_and_still_ends_on_the_third)
{
    new efEffect::CIbukiSkill1(kSlashHitAt, 0x786464C8u, 0.0f, 40.0f);
    UpdateEffects(0.0);
    // Half a second would hold twelve steps of 0.04 s. The count of three shows that the catch-up
    // within one frame stops at the third streak.
    UpdateEffects(0.5);
    EXPECT_EQ(LiveCount(5), 3u);
    EXPECT_TRUE(TasksOf<efEffect::CIbukiSkill1>().empty());
}

TEST_F(slash_test, a_rotate_hit_turns_two_rings_against_each_other_and_swirls_until_its_duration)
{
    new efEffect::CRotateHit(kSlashHitAt, 0xC8C83232u, 0.3, 9.0f);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 2u);
    // Equal angles of opposite sign make the rings turn against each other.
    EXPECT_FLOAT_EQ(rings[0]->Channels[kModelAngle].a[0], -rings[1]->Channels[kModelAngle].a[0]);
    // The colour passed in has alpha 0xC8, or 200. The two ends of the ring's gradient do not keep
    // it: one is opaque at 255, the other is a quarter of the given value, 50.
    EXPECT_EQ(rings[0]->Base.colour0 >> 24, 255u);
    EXPECT_EQ(rings[0]->Base.colour1 >> 24, 50u);
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    // Eight swirls by 0.2 s and twelve by 0.31 s fit a rate of forty a second. The last frame runs
    // past the 0.3 s duration, so the task is gone as well.
    EXPECT_EQ(LiveCount(5), 8u);
    EXPECT_EQ(TasksOf<efEffect::CRotateHit>().size(), 1u);
    UpdateEffects(0.11);
    EXPECT_EQ(LiveCount(5), 12u);
    EXPECT_TRUE(TasksOf<efEffect::CRotateHit>().empty());
}

TEST_F(slash_test, a_rotate_hit_without_time_ends_at_once_after_its_due_swirls)
{
    new efEffect::CRotateHit(kSlashHitAt, 0xC8C83232u, 0.0, 9.0f);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CRotateHit>().empty());
    new efEffect::CRotateHit(kSlashHitAt, 0xC8C83232u, -1.0, 9.0f);
    // A negative duration must end the effect just as zero does, even though the frame itself is
    // 0.06 s long.
    UpdateEffects(0.06);
    EXPECT_TRUE(TasksOf<efEffect::CRotateHit>().empty());
    EXPECT_EQ(LiveCount(5), 0u);  // the second one's first update sees no time
}

TEST_F(slash_test, piercing_cones_without_a_direction_stay_at_the_point_and_wait_out_the_delay)
{
    // A zero vector has no length to divide by. Start and target both stay at the hit point, which
    // the two z checks confirm.
    SpawnPiercingCones(kSlashHitAt, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.05);
    const auto cones = TasksOf<CEffectModel>();
    ASSERT_EQ(cones.size(), 2u);
    for (const CEffectModel* cone : cones) {
        EXPECT_FLOAT_EQ(cone->Base.position.z, kSlashHitAt.z);
        EXPECT_FLOAT_EQ(cone->Channels[kModelPosition].a[2], kSlashHitAt.z);
    }
    // The cones are 0.1 s apart: the first waits for the given 0.05 s, the second for 0.15 s.
    EXPECT_DOUBLE_EQ(cones[0]->Elapsed, -0.05);
    EXPECT_DOUBLE_EQ(cones[1]->Elapsed, -0.15);
    EXPECT_TRUE(played.empty());  // the sound waits with the first cone
}

TEST_F(slash_test, piercing_cones_shoot_thirty_units_along_the_normalised_direction)
{
    // The direction has length 4, so using it unnormalised would put the target 120 units away
    // instead of 30. The cone starts a quarter of the way along, at 7.5.
    SpawnPiercingCones(kSlashHitAt, D3DXVECTOR3(0.0f, 0.0f, 4.0f), 0.0);
    const auto cones = TasksOf<CEffectModel>();
    ASSERT_EQ(cones.size(), 2u);
    EXPECT_FLOAT_EQ(cones[0]->Base.position.z, kSlashHitAt.z + 7.5f);
    EXPECT_FLOAT_EQ(cones[0]->Channels[kModelPosition].a[2], kSlashHitAt.z + 30.0f);
}

TEST_F(slash_test, only_an_exact_zero_size_takes_the_small_impacts_default)
{
    SpawnSkillImpactSmall(kSlashHitAt, true, 0.0f);
    float farthest = 0.0f;
    // Picks the particles with a lifetime of exactly 0.4 s and keeps the largest vertical distance
    // from the hit point.
    for (const CBillboard* p : LiveParticles(5))
        if (p->Lifetime == 0.4) farthest = std::max(farthest, std::fabs(p->StartDesc.position.y - kSlashHitAt.y));
    // Fails if no particle matched or the spread was zero, so the upper bound below cannot pass on
    // an empty set. That bound is 0.5 * 0.8 * 6 = 2.4, which uses 6 as the default size.
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, 0.5f * 0.8f * 6.0f + 1e-4f);
    const auto slashes = TasksOf<efEffect::CIbukiSkill1>();
    ASSERT_EQ(slashes.size(), 1u);
    EXPECT_FLOAT_EQ(slashes[0]->Length, 40.0f);
    EXPECT_FLOAT_EQ(slashes[0]->Rotation, -0.1f);
}

TEST_F(slash_test, a_volley_shoots_four_cones_one_after_another_then_spins)
{
    SpawnConeVolley(kSlashHitAt, 1.5707964f);
    const auto models = TasksOf<CEffectModel>();
    std::vector<double> delays;
    // The volley also creates other models, so the cones are picked out by their 0.3 s duration.
    // Negating Elapsed gives the delay, and sorting makes the check independent of task order.
    for (const CEffectModel* m : models)
        if (m->Duration == 0.3) delays.push_back(-m->Elapsed);
    std::sort(delays.begin(), delays.end());
    ASSERT_EQ(delays.size(), 4u);
    EXPECT_DOUBLE_EQ(delays[3], 0.24);
    EXPECT_EQ(TasksOf<efEffect::CRotateHit>().size(), 1u);
    EXPECT_EQ(played.size(), 4u);
}

TEST_F(slash_test, a_rotate_hit_burst_rings_the_point_twice_then_spins_in_its_variant_colour)
{
    SpawnRotateHitBurst(kSlashHitAt, true);
    const auto hits = TasksOf<efEffect::CRotateHit>();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->Colour, 0xC8C86432u);
    EXPECT_FLOAT_EQ(hits[0]->Size, 12.0f);
    EXPECT_EQ(played.size(), 4u);
    // Counts the particles whose delay has run out. Comparing it with the live count shows that
    // some are still waiting, without fixing how many.
    const auto started = [] {
        std::size_t n = 0;
        for (const CBillboard* p : LiveParticles(5)) n += p->Elapsed >= 0.0 ? 1u : 0u;
        return n;
    };
    const std::size_t atOnce = started();
    EXPECT_GT(LiveCount(5), atOnce);  // the later bursts wait their turn
}

TEST_F(slash_test, the_variant_impact_throws_sparks_instead_of_rings)
{
    // Rings are recognised by their exact start colour.
    const auto rings = [] {
        std::size_t n = 0;
        for (const CBillboard* p : LiveParticles(5)) n += p->StartDesc.colour == 0x64C86496u ? 1u : 0u;
        return n;
    };
    SpawnSkillImpactSmall(kSlashHitAt, false, 6.0f);
    EXPECT_EQ(rings(), 3u);
    SpawnSkillImpactSmall(kSlashHitAt + D3DXVECTOR3(0.0f, 0.0f, 5.0f), true, 6.0f);
    // The first impact's three rings are still alive, so an unchanged total means the variant
    // added none.
    EXPECT_EQ(rings(), 3u);
    const auto slashes = TasksOf<efEffect::CIbukiSkill1>();
    ASSERT_EQ(slashes.size(), 2u);
    EXPECT_EQ(slashes[1]->Colour, 0x78969632u);
}

}  // namespace
}  // namespace rothmel::test
