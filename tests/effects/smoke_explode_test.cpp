/*
 * Checks smoke, gathering and explosion emitters by counting the puffs they leave on layers 2 and
 * 5 after a known stretch of time. Emitters are tasks that drop off the list when their duration
 * is over, while their puffs live on and can still be counted. Expected counts come from duration
 * divided by interval, with a margin where frame lengths do not divide evenly.
 */
#include <gtest/gtest.h>

#include "effects/classes/explode.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using smoke_explode_test = element_effect_test;

const D3DXVECTOR3 kSmokeAt(0.0f, 0.0f, 30.0f);

TEST_F(smoke_explode_test, a_smoke_ring_emits_about_fifty_puffs_in_its_six_tenths_of_a_second)
{
    new efEffect::CSmoke(kSmokeAt, 3.0f, 0x78F0F0F0u, nullptr, 0.012, 1.0f, 0.0f);
    UpdateEffects(0.0);
    RunFrames(0.6);
    // 0.6 s at one puff per 0.012 s gives 50. The margin of one covers rounding at the frame
    // boundaries, and the extra frame below carries the emitter past its end.
    EXPECT_NEAR(static_cast<double>(LiveCount(2)), 50.0, 1.0);
    UpdateEffects(1.0 / 60.0);
    EXPECT_TRUE(TasksOf<efEffect::CSmoke>().empty());
}

TEST_F(smoke_explode_test, a_smoke_burst_starts_a_third_into_its_emission)
{
    NewSmokeBurst(kSmokeAt, 0x78F0F0F0u, 3.0f);
    UpdateEffects(0.0);
    RunFrames(0.4);
    // Starting a third in leaves 0.4 s of the 0.6 s emission, so two thirds of the 50 puffs
    // remain, about 33.
    EXPECT_NEAR(static_cast<double>(LiveCount(2)), 33.0, 1.0);
}

TEST_F(smoke_explode_test, a_smoke_ball_plays_its_sound_once_and_boils_about_fifty_clusters)
{
    new efEffect::CSmokeBall(kSmokeAt, 1.5);
    EXPECT_TRUE(RecentlyPlayed(u"ef072"));
    UpdateEffects(0.0);
    RunFrames(0.7);
    EXPECT_EQ(played.size(), 1u);
    // Fifty clusters of three puffs make 150.
    EXPECT_NEAR(static_cast<double>(LiveCount(2)), 150.0, 10.0);
    EXPECT_TRUE(TasksOf<efEffect::CSmokeBall>().empty());
}

TEST_F(smoke_explode_test, a_smoke_pair_with_a_negative_start_waits_that_long)
{
    SpawnSmokePair(kSmokeAt, 0x80FFFFFFu, 2.0f, nullptr, -0.5);
    const auto puffs = LiveParticles(2);
    ASSERT_EQ(puffs.size(), 2u);
    for (const CBillboard* puff : puffs) EXPECT_EQ(puff->Elapsed, -0.5);
}

TEST_F(smoke_explode_test, a_gathering_emits_thirty_streaks_and_ends_after_its_duration)
{
    new efEffect::CConcentrate(kSmokeAt, 0x786464C8u, 5, 0.15, 0.005, 8.0f, 0.2f);
    UpdateEffects(0.0);
    // Two frames of 0.075 s add up to the 0.15 s duration, and 0.15 / 0.005 gives the 30 streaks.
    // Reaching the duration is enough to end the task.
    UpdateEffects(0.075);
    UpdateEffects(0.075);
    EXPECT_EQ(LiveCount(5), 30u);
    EXPECT_TRUE(TasksOf<efEffect::CConcentrate>().empty());
}

TEST_F(smoke_explode_test, an_explosion_ring_spawns_four_puffs_a_tenth_for_its_duration)
{
    auto* ring = new efEffect::CExplode(kSmokeAt, 10.0f, false, 0xFFFFFFFFu, kAllBits, false, 0.5, 2.0f, 1.0f);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 5; ++frame) {
        UpdateEffects(0.1);
        // The ring ends in the fifth frame, after which the pointer must not be read. The final
        // total, 5 * 4 = 20, is therefore taken from the layer instead.
        if (frame < 4) {
            EXPECT_EQ(ring->PuffCount(), 4u * (frame + 1));
        }
    }
    EXPECT_EQ(LiveCount(5), 20u);
    EXPECT_TRUE(TasksOf<efEffect::CExplode>().empty());
}

TEST_F(smoke_explode_test, a_burst_explosion_keeps_its_puffs_inside_the_start_radius)
{
    new efEffect::CExplode(kSmokeAt, efEffect::kExplodeBurst, true, 0xFFFFFFFFu, kAllBits, false, 0.2, 2.0f, 4.0f);
    UpdateEffects(0.0);
    RunFrames(0.2);
    const auto puffs = LiveParticles(5);
    // Without a puff the loop below would check nothing and still pass.
    ASSERT_FALSE(puffs.empty());
    for (const CBillboard* puff : puffs) {
        const D3DXVECTOR3 offset = puff->StartDesc.position - kSmokeAt;
        EXPECT_LE(D3DXVec3Length(&offset), 4.0f + 1e-4f);
    }
}

TEST_F(smoke_explode_test, an_explosion_of_scale_ten_caps_its_duration_and_puff_size)
{
    SpawnExplosion(kSmokeAt, 0xFFC85032u, 10.0f);
    const auto tubes = TasksOf<CEffectModel>();
    ASSERT_EQ(tubes.size(), 2u);
    EXPECT_FLOAT_EQ(tubes[0]->Channels[kModelScale].a[0], 24.0f);
    EXPECT_NEAR(tubes[1]->Elapsed, -0.07, 1e-12);
    EXPECT_EQ(TasksOf<efEffect::CSmoke>().size(), 2u);
    EXPECT_TRUE(RecentlyPlayed(u"ef060"));
    EXPECT_TRUE(RecentlyPlayed(u"ef061"));
    UpdateEffects(0.0);
    // The explosion is still running at 0.75 s and gone by 0.85 s, which brackets the capped
    // duration.
    RunFrames(0.75);
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 1u);
    RunFrames(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CExplode>().empty());
    // Explosion puffs start with zero width, which tells them apart from other billboards on the
    // layer. Their target size must stay under 1.4 * 6.5 = 9.1 despite the scale of ten.
    for (const CBillboard* puff : LiveParticles(5))
        if (puff->StartDesc.width == 0.0f) {
            EXPECT_LT(puff->Channels[kChannelSize].a[0], 1.4f * 6.5f);
        }
}

}  // namespace
}  // namespace rothmel::test
