/*
 * Runs the poison cloud frame by frame and counts the puffs and bubbles it throws, then checks
 * what the larger poison spawners build from it. The cloud's work depends on elapsed time: steps
 * of 0.04 s, smoke up to 0.6 s, bubbles after it, and an end at 1.2 s. The spawner tests look
 * straight after the call, where a negative Elapsed is a wait and a positive one a head start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/classes/poison.h"
#include "effects/classes/smoke.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using poison_test = element_effect_test;

const D3DXVECTOR3 kPoisonAt(0.0f, 0.0f, 30.0f);

std::size_t PoisonSpritesOf(std::int32_t renderType)
{
    std::size_t n = 0;
    // A render type without a vertex manager counts as zero sprites.
    if (const CVertexMgr* manager = VertexMgrFor(renderType))
        for (CBillboard* p : manager->Particles()) n += dynamic_cast<CBBSprite*>(p) != nullptr ? 1u : 0u;
    return n;
}

TEST_F(poison_test, a_long_smoke_frame_throws_every_missed_trio_and_a_frame_past_0_6_s_only_bubbles)
{
    new efEffect::CBatPoison(kPoisonAt, 1.0f, 0.6f, 0xA032C832u, 0x7832C832u, 5);
    UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(2), 0u);
    UpdateEffects(0.2);  // five steps of smoke, three puffs each
    EXPECT_EQ(LiveCount(2), 15u);
    EXPECT_EQ(PoisonSpritesOf(5), 0u);
    UpdateEffects(0.3);
    const std::size_t smoke = LiveCount(2);
    // Steps at 0.52, 0.56, 0.60, 0.64 and 0.68 are crossed here. The frame's end decides the kind,
    // so even the steps before 0.6 throw a bubble and the smoke count stays.
    UpdateEffects(0.2);  // 0.5 to 0.7 s: every step a bubble
    EXPECT_EQ(LiveCount(2), smoke);
    EXPECT_EQ(PoisonSpritesOf(5), 5u);
    UpdateEffects(0.49);
    EXPECT_EQ(TasksOf<efEffect::CBatPoison>().size(), 1u);
    UpdateEffects(0.01);  // 1.2 s
    EXPECT_TRUE(TasksOf<efEffect::CBatPoison>().empty());
}

TEST_F(poison_test, a_paused_cloud_spawns_nothing)
{
    new efEffect::CBatPoison(kPoisonAt, 1.0f, 0.6f, 0xA032C832u, 0x7832C832u, 5);
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(2) + LiveCount(5), 0u);
}

TEST_F(poison_test, a_bubble_rises_by_the_height_factor)
{
    auto* cloud = new efEffect::CBatPoison(kPoisonAt, 2.0f, 0.5f, 0xA032C832u, 0x7832C832u, 6);
    // Starting at 0.61 s skips the smoke; the step at 0.64 s is then the one the 0.04 s frame
    // crosses.
    cloud->Elapsed = 0.61;
    UpdateEffects(0.0);
    UpdateEffects(0.04);  // 0.65: one bubble step
    const auto bubbles = LiveParticles(6);
    ASSERT_EQ(bubbles.size(), 1u);
    const float rise = bubbles[0]->Channels[kChannelPosition].a[1] - bubbles[0]->StartDesc.position.y;
    // With size 2 and height factor 0.5 the rise lies from 1.5 up to, but not including, 2.5.
    EXPECT_GE(rise, 1.5f * 2.0f * 0.5f);
    EXPECT_LT(rise, 2.5f * 2.0f * 0.5f);
    EXPECT_FALSE(bubbles[0]->DepthTest);
}

TEST_F(poison_test, a_spiral_without_spread_time_shows_all_800_puffs_at_once)
{
    for (const double spread : {0.0, 1.0}) {
        ::ClearTasks();
        SpawnPoisonSpiral(kPoisonAt, 3.0f, 4.0f, 6.0f, spread);
        const auto black = LiveParticles(2);
        const auto purple = LiveParticles(5);
        ASSERT_EQ(black.size() + purple.size(), 800u) << spread;
        // Waits are negative, so the longest is the minimum. A spread of 1.0 gives 0.995 s, one
        // two-hundredth short of the spread, and a spread of 0 gives no wait.
        double latest = 0.0;
        for (const auto* puffs : {&black, &purple})
            for (CBillboard* puff : *puffs) latest = std::min(latest, puff->Elapsed);
        EXPECT_NEAR(latest, -spread * 199.0 / 200.0, 1e-6);
        const auto clouds = TasksOf<efEffect::CBatPoison>();
        ASSERT_EQ(clouds.size(), 2u);
        EXPECT_DOUBLE_EQ(clouds[0]->Elapsed, -spread);
        EXPECT_FLOAT_EQ(clouds[1]->Size, 1.0f);
    }
}

TEST_F(poison_test, the_burst_grows_its_cloud_and_starts_its_smoke_0_4_s_in)
{
    SpawnPoisonBurst(kPoisonAt, 5.0f);
    const auto clouds = TasksOf<efEffect::CBatPoison>();
    ASSERT_EQ(clouds.size(), 1u);
    // The argument 5 gives a cloud of size 5 / 3, about 1.67.
    EXPECT_FLOAT_EQ(clouds[0]->Size, (0.6f * 5.0f + 2.0f) / 3.0f);
    const auto smokes = TasksOf<efEffect::CSmoke>();
    ASSERT_EQ(smokes.size(), 1u);
    EXPECT_DOUBLE_EQ(smokes[0]->Elapsed, 0.4);
    EXPECT_EQ(LiveCount(5), 30u);  // the ball rain
}

TEST_F(poison_test, the_spider_web_opens_five_webs_0_07_s_apart_with_three_web_sounds)
{
    SpawnSpiderWeb(kPoisonAt, 2.0f);
    const auto webs = LiveParticles(5);
    ASSERT_EQ(webs.size(), 5u);
    for (std::size_t i = 0; i < webs.size(); ++i) {
        EXPECT_NEAR(webs[i]->Elapsed, -0.07 * static_cast<double>(i), 1e-12);
        EXPECT_FLOAT_EQ(webs[i]->StartDesc.width, 0.0f);
    }
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 2u);  // the web sounds after the first
    // One of these two is the first web sound; the later web sounds wait as tasks.
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(poison_test, the_pair_makes_a_black_and_a_red_cloud)
{
    SpawnPoisonPair(kPoisonAt, 6.0f);
    const auto clouds = TasksOf<efEffect::CBatPoison>();
    ASSERT_EQ(clouds.size(), 2u);
    EXPECT_EQ(clouds[0]->SmokeColour, 0xA0000000u);
    EXPECT_EQ(clouds[0]->BubbleRenderType, 2);
    EXPECT_EQ(clouds[1]->SmokeColour, 0xA0C83232u);
    EXPECT_EQ(played.size(), 7u);
}

TEST_F(poison_test, the_strike_sends_its_streaks_and_sparks_once_the_impact_has_struck_and_bursts_beneath_it)
{
    SpawnPoisonStrike(kPoisonAt, 5.0f);
    std::size_t late = 0;
    // Late particles may sit under different render types, so every type is searched; 1e-12 keeps
    // a wait of exactly 0.025 from being lost to rounding.
    for (std::int32_t type = 0; type < kRenderTypeCount; ++type)
        for (CBillboard* p : LiveParticles(type)) late += p->Elapsed <= -0.025 + 1e-12 ? 1u : 0u;
    EXPECT_GE(late, 8u + 12u);  // the triple impact strikes at 0.025 s
    const auto clouds = TasksOf<efEffect::CBatPoison>();
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_FLOAT_EQ(clouds[0]->Size, (0.6f * 5.0f + 2.0f) / 3.0f);
}

}  // namespace
}  // namespace rothmel::test
