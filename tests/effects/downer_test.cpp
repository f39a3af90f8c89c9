/*
 * Checks the stream of falling streaks that a CDowner gives off and the crosses that accompany
 * one. The effect spawns by elapsed time and not by frame, so a long update has to make up all the
 * streaks due in it, up to a total of sixty. The streaks are particles of their own: they stay
 * where they were started when the effect moves, and live on when it ends.
 */
#include <gtest/gtest.h>

#include "effects/classes/downer.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using downer_test = element_effect_test;

const D3DXVECTOR3 kDownerAt(0.0f, 0.0f, 30.0f);

TEST_F(downer_test, a_tenth_of_a_second_spawns_six_falling_streaks)
{
    new efEffect::CDowner(kDownerAt, 3.0f, 2.0f, 0xC8C83232u);
    EXPECT_EQ(played.size(), 2u);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto streaks = LiveParticles(2);
    // The counts in these tests fit one streak every 0.015 s: 0.1 s gives 6 and 0.8 s gives 53.
    ASSERT_EQ(streaks.size(), 6u);
    for (CBillboard* p : streaks) {
        auto* streak = dynamic_cast<CPrimitive*>(p);
        ASSERT_NE(streak, nullptr);
        EXPECT_GE(streak->StartDesc.position.y, kDownerAt.y + 9.0f);
        const auto& to = streak->Channels[kChannelPosition].a;
        // A streak starts at least 9 units above the centre and ends at least 3 below it, so it
        // falls 12 units or more.
        EXPECT_LE(to[1], kDownerAt.y - 3.0f);
        EXPECT_LT(streak->Orientation.y, 0.0f);  // lying along its fall
        EXPECT_NEAR(D3DXVec3Length(&streak->Orientation), 1.0f, 1e-5f);
    }
}

TEST_F(downer_test, the_sixtieth_streak_ends_the_effect_inside_a_long_frame)
{
    auto* downer = new efEffect::CDowner(kDownerAt, 3.0f, 2.0f, 0xC8C83232u);
    UpdateEffects(0.0);
    UpdateEffects(0.8);
    EXPECT_EQ(downer->StreakCount, 53);
    // Only seven are left after 53, so the effect has to stop partway through this frame, at sixty
    // and not 66.
    UpdateEffects(0.2);  // would be 13 more
    EXPECT_TRUE(TasksOf<efEffect::CDowner>().empty());
    EXPECT_EQ(LiveCount(2), 60u);
}

TEST_F(downer_test, a_moved_downer_moves_only_the_later_streaks)
{
    auto* downer = new efEffect::CDowner(kDownerAt, 3.0f, 1.0f, 0xC8C83232u);
    UpdateEffects(0.0);
    UpdateEffects(0.02);
    const D3DXVECTOR3 moved = kDownerAt + D3DXVECTOR3(50.0f, 0.0f, 0.0f);
    downer->SetPosition(moved);
    UpdateEffects(0.02);
    const auto streaks = LiveParticles(2);
    ASSERT_EQ(streaks.size(), 2u);
    // Relies on the particles being listed oldest first: the first streak was made before the
    // move, the second after it.
    EXPECT_LT(std::abs(streaks[0]->StartDesc.position.x - kDownerAt.x), 1.0f);
    EXPECT_LT(std::abs(streaks[1]->StartDesc.position.x - moved.x), 1.0f);
}

TEST_F(downer_test, the_blue_stat_down_shows_forty_crosses_appearing_ever_later)
{
    SpawnStatDownCrosses(kDownerAt, 2.0f);
    const auto crosses = LiveParticles(5);
    ASSERT_EQ(crosses.size(), 40u);
    // The crosses start 0.02 s apart, so the last of the forty waits 39 * 0.02 = 0.78 s.
    EXPECT_NEAR(crosses.back()->Elapsed, -0.78, 1e-12);
    const auto downers = TasksOf<efEffect::CDowner>();
    ASSERT_EQ(downers.size(), 1u);
    EXPECT_EQ(downers[0]->Colour, 0xC86464C8u);
    EXPECT_FLOAT_EQ(downers[0]->Radius, 3.0f);
}

}  // namespace
}  // namespace rothmel::test
