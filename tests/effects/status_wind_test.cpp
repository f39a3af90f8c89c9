/*
 * Steps status, skill, tornado and wind effects through chosen frame lengths and counts the
 * sprites and models they leave. A constructed effect is found through TasksOf without being added
 * by hand, and an empty result is how a test sees that it has ended. Long single frames check that
 * emitters make up the ticks they passed, while short ones check the moment of ending.
 */
#include <gtest/gtest.h>

#include "effects/classes/smoke.h"
#include "effects/classes/status.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using status_wind_test = element_effect_test;

const D3DXVECTOR3 kStatusAt(0.0f, 0.0f, 30.0f);

TEST_F(status_wind_test, a_frame_that_ends_past_0_7_s_raises_bubbles_for_all_its_ticks_and_no_smoke)
{
    new efEffect::CBatStatus(kStatusAt, 0xA032C832u, 0x7832C832u, 5);
    EXPECT_TRUE(RecentlyPlayed(u"ef072"));
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    const std::size_t smoke = LiveCount(2);
    // 0.5 s holds 12 whole ticks of 0.04 s (0.5 / 0.04 = 12.5), at three smoke sprites a tick.
    EXPECT_EQ(smoke, 3u * 12u);
    UpdateEffects(0.25);  // ticks 13 to 18 of 0.04 s
    // 0.75 s holds 18 ticks, so six are new. The frame's end decides for the whole batch: ticks 13
    // to 17 fall at 0.52 to 0.68 s, before 0.7 s, and still give bubbles.
    EXPECT_EQ(LiveCount(5), 6u);
    EXPECT_EQ(LiveCount(2), smoke);
    UpdateEffects(0.5);
    EXPECT_TRUE(TasksOf<efEffect::CBatStatus>().empty());
}

TEST_F(status_wind_test, a_status_effect_of_size_zero_rains_balls_of_1_8_and_makes_no_smoke_cloud)
{
    SpawnStatusEffect(kStatusAt, 0xA032C832u, 0.0f, 0.0f, 0x7832C832u, 2);
    // The balls are all there once the spawn call returns, before any update.
    EXPECT_EQ(LiveCount(5), 90u);
    EXPECT_TRUE(TasksOf<efEffect::CSmoke>().empty());
    EXPECT_EQ(TasksOf<efEffect::CBatStatus>().size(), 1u);
}

TEST_F(status_wind_test, a_magic_ring_turns_by_its_rate_and_keeps_going_while_switched_on)
{
    auto* square = new efEffect::CMagicSquare(kStatusAt, 0x506464C8u, -1.0f, 1.0, 4.0f);
    square->SetActive(1);
    UpdateEffects(0.0);
    RunFrames(1.5, 0.1);
    ASSERT_FALSE(TasksOf<efEffect::CMagicSquare>().empty());
    const auto rings = LiveParticles(5);
    ASSERT_GE(rings.size(), 2u);
    // With the -1.0f passed above, a later ring starts at a smaller rotation. The check takes the
    // last listed particle as the newest.
    EXPECT_LT(rings.back()->StartDesc.rotation, rings.front()->StartDesc.rotation);
    square->SetActive(0);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CMagicSquare>().empty());
}

TEST_F(status_wind_test, a_skill_burst_ends_with_its_fourth_ring_and_rate_zero_never_emits)
{
    new efEffect::CSkill(kStatusAt, 0xC8C85032u, 2.0, 3.0f, 12.0f);
    UpdateEffects(0.0);
    RunFrames(0.2, 0.01);
    EXPECT_TRUE(TasksOf<efEffect::CSkill>().empty());
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);
    ::ClearTasks();
    new efEffect::CSkill(kStatusAt, 0xC8C85032u, 0.0, 3.0f, 12.0f);
    UpdateEffects(0.0);
    RunFrames(1.0);
    // No fourth ring comes to end it, so the effect outlives its second of frames.
    EXPECT_EQ(TasksOf<efEffect::CSkill>().size(), 1u);
    EXPECT_EQ(LiveCount(5), 0u);
}

TEST_F(status_wind_test, a_low_tornado_makes_no_rings_and_ends_after_its_time)
{
    new efEffect::CTornado(kStatusAt, 10.8f, 0.1f);
    UpdateEffects(0.0);
    RunFrames(0.7);
    EXPECT_TRUE(TasksOf<efEffect::CTornado>().empty());
    EXPECT_EQ(LiveCount(2), 5u);  // a swirl every 0.133 s up to 0.667 s
}

TEST_F(status_wind_test, a_tornado_puts_out_all_its_rings_and_never_more)
{
    new efEffect::CTornado(kStatusAt, 10.8f, 36.0f);
    UpdateEffects(0.0);
    UpdateEffects(5.0);
    // Swirls 0.133 s apart give 37 in 5 s (37.5 rounded down). The other 216 are the rings, a full
    // set even in one huge frame.
    EXPECT_EQ(LiveCount(2), 216u + 37u);
}

TEST_F(status_wind_test, a_wind_gust_waits_out_its_delay_and_ends_at_its_second_pulse)
{
    auto* gust = new efEffect::CWindSonic(kStatusAt, false, 0.5f, 0.5, 2.0f);
    EXPECT_EQ(TasksOf<efEffect::CWindSonic>().size(), 1u);
    UpdateEffects(0.5);
    EXPECT_EQ(LiveCount(5), 0u);
    RunFrames(0.2, 0.01);
    const auto swirls = LiveParticles(5);
    ASSERT_FALSE(swirls.empty());
    EXPECT_EQ(swirls.front()->StartDesc.colour >> 24, 99u);
    RunFrames(0.45, 0.01);
    EXPECT_TRUE(TasksOf<efEffect::CWindSonic>().empty());
    (void)gust;
}

TEST_F(status_wind_test, a_moving_tornado_drifts_with_its_head_and_lives_as_long)
{
    new efEffect::CMoveTornado(kStatusAt, 5.0, 0.0, 1.0f, 2.0f);
    EXPECT_EQ(LiveCount(2), 120u);
    UpdateEffects(0.0);
    RunFrames(2.9, 0.1);
    EXPECT_EQ(TasksOf<efEffect::CMoveTornado>().size(), 1u);
    // Two frames carry the time from 2.9 to 3.1 s, so the end is bracketed with a frame to spare
    // on both sides and rounding in the 0.1 s steps does not matter.
    RunFrames(0.2, 0.1);
    EXPECT_TRUE(TasksOf<efEffect::CMoveTornado>().empty());
}

}  // namespace
}  // namespace rothmel::test
