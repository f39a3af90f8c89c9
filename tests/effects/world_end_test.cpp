#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/world_end.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/screen_effects.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class world_end_test : public element_effect_test {
protected:
    // The pillars are the only billboards anchored at their bottom edge.
    static std::size_t WorldEndPillars()
    {
        const auto live = LiveParticles(2);
        return static_cast<std::size_t>(
            std::count_if(live.begin(), live.end(), [](CBillboard* p) { return p->Pivot[1] == -1.0f; }));
    }
};

const D3DXVECTOR3 kWorldEndAt(0.0f, 5.0f, 30.0f);

TEST_F(world_end_test, its_clock_runs_double_so_pillars_and_the_second_hum_come_at_half_a_real_second)
{
    new efEffect::CWorldEnd(kWorldEndAt, 0xA0D2F0u, 0xFFFFFFu, 1.5f);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef075", u"ef104"}));
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    // Its own 0.5: two glows, no pillars yet.
    const auto glows = LiveParticles(2);
    EXPECT_EQ(std::count_if(glows.begin(), glows.end(), [](CBillboard* p) { return p->Lifetime == 4.2; }), 2);
    EXPECT_EQ(WorldEndPillars(), 0u);
    const std::size_t before = played.size();
    UpdateEffects(0.25);
    // Its own 1.0 switches to pillars in the same update: ticks at 0.6 and 0.9, two each.
    EXPECT_EQ(WorldEndPillars(), 4u);
    EXPECT_EQ(PlayedNames(before), std::vector<std::u16string>{u"ef104"});
}

TEST_F(world_end_test, a_frame_crossing_two_ring_times_makes_one_ring_and_the_flash_ends_it_at_three_and_a_quarter_seconds)
{
    new efEffect::CWorldEnd(kWorldEndAt, 0xA0D2F0u, 0xFFFFFFu, 1.5f);
    UpdateEffects(0.0);
    UpdateEffects(0.9375);
    UpdateEffects(0.9375);
    ASSERT_TRUE(TasksOf<CEffectModel>().empty());
    // From its own 3.75 to 4.0: both 3.8 and 4.0 are crossed, one ring is made.
    UpdateEffects(0.125);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 1u);
    UpdateEffects(0.0625);
    UpdateEffects(0.0625);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 2u);
    const auto names = PlayedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"ef082"), 2);
    RunFrames(0.875, 0.0625);  // its own 6.0
    EXPECT_EQ(TasksOf<efEffect::CWorldEnd>().size(), 1u);
    RunFrames(0.25, 0.0625);  // its own 6.5
    EXPECT_TRUE(TasksOf<efEffect::CWorldEnd>().empty());
}

TEST_F(world_end_test, the_dark_pair_ends_in_a_black_ring_and_a_black_screen_flash)
{
    new efEffect::CWorldEnd(kWorldEndAt, 0x141450u, 0x000000u, 1.5f);
    UpdateEffects(0.0);
    RunFrames(2.25, 0.0625);  // its own 4.5: the burst
    const auto live = LiveParticles(2);
    const auto ring = std::find_if(live.begin(), live.end(), [](CBillboard* p) { return p->Lifetime == 2.0; });
    ASSERT_NE(ring, live.end());
    EXPECT_EQ((*ring)->StartDesc.colour, 0x64000000u);
    RunFrames(0.5, 0.0625);  // its own 5.5
    const auto names = PlayedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"ef933"), 1);  // 0.1 s after the burst
    const auto fades = TasksOf<efEffect::CScreenFade>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->Color, 0xFF000000u);
    EXPECT_DOUBLE_EQ(fades[0]->Duration, 1.5);
}

TEST_F(world_end_test, nothing_gathers_once_the_previous_time_has_reached_three)
{
    new efEffect::CWorldEnd(kWorldEndAt, 0xA0D2F0u, 0xFFFFFFu, 1.5f);
    UpdateEffects(0.0);
    UpdateEffects(0.75);
    UpdateEffects(0.75);  // its own 3.0, still building up
    const xorshift128_state_t state = xorshift128State;
    UpdateEffects(0.0625);
    EXPECT_EQ(xorshift128State.x, state.x);
    EXPECT_EQ(xorshift128State.w, state.w);
}

}  // namespace
}  // namespace rothmel::test
