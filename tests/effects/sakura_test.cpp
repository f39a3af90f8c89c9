/*
 * Drives petal bursts through short simulated frames and checks how many petals appear, when a
 * burst ends and where its petals start and aim. A burst is a task that adds petals on the ticks
 * of its own clock and leaves the task table once its total is made. The petals live on as
 * separate particles, which the tests count by render type. An update of 0.0 comes before the
 * timed ones, so that the steps after it add up to the burst's age.
 */
#include <gtest/gtest.h>

#include "effects/classes/sakura.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using sakura_test = element_effect_test;

const D3DXVECTOR3 kSakuraAt(0.0f, 2.0f, 30.0f);

// The result may be ignored, because a new burst is already in the task table, where TasksOf finds
// it. Use the pointer only while the burst is still listed there.
efEffect::CSakura* SakuraBurst(std::int32_t total, bool flutter = false)
{
    return new efEffect::CSakura(u"sakura", kSakuraAt, 0.4f, 0xF0C86496u, 3.0f, total, -4.0f, 5, flutter, 1.5, 0.0);
}

// Ticks are 0.01 s apart: 0.005 s falls short of the first, and 0.005 + 0.006 = 0.011 s crosses
// it, so the petal appears and the burst leaves in the same update.
TEST_F(sakura_test, a_single_petal_burst_ends_in_the_first_update_that_crosses_a_tick)
{
    SakuraBurst(1);
    UpdateEffects(0.0);
    UpdateEffects(0.005);
    EXPECT_EQ(TasksOf<efEffect::CSakura>().size(), 1u);
    EXPECT_EQ(LiveCount(5), 0u);
    UpdateEffects(0.006);
    EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty());
    EXPECT_EQ(LiveCount(5), 1u);
}

TEST_F(sakura_test, thirty_petals_come_ten_a_tick_and_a_long_frame_catches_up)
{
    efEffect::CSakura* burst = SakuraBurst(30);
    UpdateEffects(0.0);
    // 0.02 s covers two ticks of ten petals. At 0.025 s no new tick is due, and at 0.031 s the
    // third one completes the 30 and ends the burst.
    UpdateEffects(0.02);
    EXPECT_EQ(burst->Spawned(), 20);
    EXPECT_EQ(LiveCount(5), 20u);
    UpdateEffects(0.005);
    ASSERT_EQ(TasksOf<efEffect::CSakura>().size(), 1u);
    UpdateEffects(0.006);
    EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty());
    EXPECT_EQ(LiveCount(5), 30u);
}

TEST_F(sakura_test, an_empty_or_negative_burst_ends_at_once_without_petals)
{
    // A total of zero or less counts as already reached. At the normal rate 0.05 s would be five
    // ticks.
    for (const std::int32_t total : {0, -5}) {
        SakuraBurst(total);
        UpdateEffects(0.0);
        UpdateEffects(0.05);
        EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty()) << total;
        EXPECT_EQ(LiveCount(5), 0u) << total;
    }
}

TEST_F(sakura_test, petals_rush_out_and_settle_on_the_floor_height_and_never_fall_below_it)
{
    // The tasks are cleared in each pass, or petals of the first would be counted with the ten of
    // the second.
    for (const bool flutter : {false, true}) {
        ::ClearTasks();
        SakuraBurst(10, flutter);
        UpdateEffects(0.0);
        UpdateEffects(0.01);
        const auto petals = LiveParticles(5);
        ASSERT_EQ(petals.size(), 10u);
        for (CBillboard* petal : petals) {
            EXPECT_NE(dynamic_cast<CPrimitive*>(petal), nullptr);
            // Lifetimes spread by a tenth around the 1.5 s given to the burst; 1e-9 absorbs
            // rounding at the lower end.
            EXPECT_GE(petal->Lifetime, 1.35 - 1e-9);
            EXPECT_LT(petal->Lifetime, 1.65);
            EXPECT_GE(petal->StartDesc.position.y, kSakuraAt.y) << "petals start out and upward";
            EXPECT_FLOAT_EQ(petal->Channels[kChannelPosition].b[1], -4.0f);
        }
        RunFrames(1.2);
        for (CBillboard* petal : LiveParticles(5)) EXPECT_LE(petal->Position.y, kSakuraAt.y + 3.0f);
    }
}

TEST_F(sakura_test, a_maple_shower_starts_its_four_leaf_bursts_at_once_each_waiting_the_delay)
{
    SpawnMapleShower(kSakuraAt, 6.0f, 0.3);
    const auto bursts = TasksOf<efEffect::CSakura>();
    ASSERT_EQ(bursts.size(), 4u);
    for (const efEffect::CSakura* burst : bursts) EXPECT_DOUBLE_EQ(burst->Elapsed, -0.3);
    UpdateEffects(0.0);
    // 0.2 s leaves 0.1 s of the delay, so neither render type may have a leaf yet.
    UpdateEffects(0.2);
    EXPECT_EQ(LiveCount(3) + LiveCount(5), 0u);
    UpdateEffects(0.12);  // the first update of a delayed task runs no time
    UpdateEffects(0.02);
    EXPECT_GT(LiveCount(3), 0u);
    EXPECT_GT(LiveCount(5), 0u);
}

TEST_F(sakura_test, a_maple_burst_flashes_at_once_and_showers_leaves_of_both_colours)
{
    SpawnMapleBurst(kSakuraAt, 6.0f);
    EXPECT_GT(LiveCount(5), 0u);
    EXPECT_EQ(TasksOf<efEffect::CSakura>().size(), 4u);
    RunFrames(0.5);
    EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty());
    bool white = false, red = false;
    for (CBillboard* leaf : LiveParticles(3)) {
        white = white || leaf->StartDesc.colour == 0xC8FFFFFFu;
        red = red || leaf->StartDesc.colour == 0xFFC83232u;
    }
    EXPECT_TRUE(white && red);
}

}  // namespace
}  // namespace rothmel::test
