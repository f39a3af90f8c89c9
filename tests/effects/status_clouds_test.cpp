/*
 * Checks the bubble cloud, blindness, failed item and wind helix by what they leave on layers 2
 * and 5 and in the task list. Blindness and the failed item are tasks that emit as time passes, so
 * their frames are chosen to fall just before or after a step. The cloud and the helix create
 * their particles at once and stagger or delay them through a negative Elapsed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/classes/smoke.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using status_clouds_test = element_effect_test;

const D3DXVECTOR3 kCloudAt(0.0f, 0.0f, 30.0f);

// Counts the bubbles, which are the CBBSprite particles on layer 5; the cast leaves out other
// billboards there. A missing manager counts as zero.
std::size_t CloudSprites()
{
    std::size_t n = 0;
    if (const CVertexMgr* manager = VertexMgrFor(5))
        for (CBillboard* p : manager->Particles()) n += dynamic_cast<CBBSprite*>(p) != nullptr ? 1u : 0u;
    return n;
}

TEST_F(status_clouds_test, a_bubble_cloud_without_bubbles_makes_only_its_two_smoke_balls_and_four_clouds)
{
    struct row_t {
        std::int32_t count;
        std::size_t bubbles;
    };
    // A negative count must behave like zero. The smoke balls and clouds do not depend on the
    // count, so they are checked in each row.
    for (const row_t row : {row_t{0, 0u}, row_t{-5, 0u}, row_t{3, 3u}, row_t{60, 60u}}) {
        ::ClearTasks();
        SpawnBubbleCloud(kCloudAt, 3.0f, 0xA032C832u, row.count);
        EXPECT_EQ(CloudSprites(), row.bubbles) << row.count;
        EXPECT_EQ(LiveCount(2), 2u) << row.count;
        const auto smokes = TasksOf<efEffect::CSmoke>();
        ASSERT_EQ(smokes.size(), 4u);
        // The clouds start 0.4 s into their run.
        for (const efEffect::CSmoke* smoke : smokes) EXPECT_DOUBLE_EQ(smoke->Elapsed, 0.4);
    }
}

TEST_F(status_clouds_test, bubbles_start_0_02_s_apart)
{
    SpawnBubbleCloud(kCloudAt, 3.0f, 0xA032C832u, 4);
    std::vector<double> starts;
    for (CBillboard* p : LiveParticles(5))
        if (dynamic_cast<CBBSprite*>(p) != nullptr) starts.push_back(p->Elapsed);
    ASSERT_EQ(starts.size(), 4u);
    // The fourth bubble waits three steps: 3 * 0.02 = 0.06 s.
    EXPECT_NEAR(starts.back(), -0.06, 1e-12);
}

TEST_F(status_clouds_test, blindness_adds_at_most_one_wave_a_frame_and_ends_with_the_tenth)
{
    EffectRequest request;
    request.position = kCloudAt;
    request.scale = 2.0f;
    efEffect::CBatBlind* blind = NewBatBlind(request);
    // The request sets no colour, so this is the one the effect falls back to.
    EXPECT_EQ(blind->Colour, 0xA0C86432u);
    UpdateEffects(0.0);
    EXPECT_EQ(blind->WaveCount, 1);
    // The frame crosses the boundaries at 0.1, 0.2 and 0.3 s but adds a single wave. Missed waves
    // are not caught up.
    UpdateEffects(0.35);
    EXPECT_EQ(blind->WaveCount, 2);
    UpdateEffects(0.01);  // 0.36: no boundary crossed
    EXPECT_EQ(blind->WaveCount, 2);
    // Seven frames from 0.36 s to 1.06 s cross one boundary each and raise the count from 2 to 9.
    // The next frame brings the tenth wave, which ends the effect.
    for (int frame = 0; frame < 7; ++frame) UpdateEffects(0.1);
    ASSERT_EQ(TasksOf<efEffect::CBatBlind>().size(), 1u);
    EXPECT_EQ(blind->WaveCount, 9);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CBatBlind>().empty());
}

TEST_F(status_clouds_test, a_failed_item_sounds_once_at_a_hundredth_and_puffs_until_1_2_s)
{
    new efEffect::CBatFailItem(kCloudAt, 1.0f, 0.6f, 0xA0FFFFFFu, 0xA0000000u);
    UpdateEffects(0.0);
    EXPECT_TRUE(played.empty());
    // Lies between the sound at 0.01 s and the first puff step at 0.02 s, so there is sound but no
    // smoke yet.
    UpdateEffects(0.015);
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(LiveCount(2), 0u);
    UpdateEffects(0.085);  // 0.1: steps at 0.02 .. 0.1
    // Five steps of three puffs each.
    EXPECT_EQ(LiveCount(2), 5u * 3u);
    EXPECT_EQ(played.size(), 3u);
    // Brings the total to 1.19 s, just short of the end at 1.2 s; the frame after it passes that
    // point.
    UpdateEffects(1.09);
    EXPECT_EQ(TasksOf<efEffect::CBatFailItem>().size(), 1u);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CBatFailItem>().empty());
}

TEST_F(status_clouds_test, the_wind_helix_starts_its_first_pair_without_size_or_orbit)
{
    SpawnWindHelix(kCloudAt, 6.0f, 12.0f, 0.5);
    const auto streaks = LiveParticles(5);
    ASSERT_EQ(streaks.size(), 120u);
    // The first pair starts at opposite ends of the helix, one at the bottom and one at the top,
    // both with zero width and orbit.
    for (std::size_t i : {0u, 1u}) {
        EXPECT_FLOAT_EQ(streaks[i]->StartDesc.width, 0.0f);
        EXPECT_FLOAT_EQ(streaks[i]->Channels[kChannelPosition].a[2], 0.0f);
    }
    EXPECT_FLOAT_EQ(streaks[0]->StartDesc.position.y, kCloudAt.y);
    EXPECT_FLOAT_EQ(streaks[1]->StartDesc.position.y, kCloudAt.y + 12.0f);
    EXPECT_NEAR(streaks[60]->Channels[kChannelPosition].a[2], 6.0f / 5.0f, 1e-5f);  // mid-height: widest orbit
    for (CBillboard* streak : streaks) {
        // The delay of 0.5 s applies to the whole helix, and zero alpha keeps the streaks unseen
        // while they wait.
        EXPECT_DOUBLE_EQ(streak->Elapsed, -0.5);
        EXPECT_EQ(streak->Color >> 24, 0u);
    }
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 3u);
}

}  // namespace
}  // namespace rothmel::test
