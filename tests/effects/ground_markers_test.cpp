/*
 * Checks effects placed on the ground, among them square traps, flower lights, area healings and
 * combos, by counting the particles and sounds they make at chosen times. The long-lived ones emit
 * on ticks of their own clock and end at the next update after SetActive(0). Counts are of living
 * particles, split by render type: 2 for a trap's shadow, 5 for glows, runes, crosses and
 * sparkles. Some spawners are checked right after the call, without any update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/area_healing.h"
#include "effects/classes/combo.h"
#include "effects/classes/sakura.h"
#include "effects/classes/square_trap.h"
#include "effects/framework/effect_request.h"
#include "effects/spawners/impact_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class ground_markers_test : public element_effect_test {
protected:
    static std::size_t MarkerLiveAll() { return LiveCount(2) + LiveCount(5); }
};

const D3DXVECTOR3 kMarkerAt(0.0f, 0.0f, 30.0f);

// While its flag is off the trap stays in the task list and its clock runs on, but nothing is
// emitted. Ticks missed in the pause are dropped: switched on at 1.0 s it makes nothing at 1.05 s
// and a single glow at 1.1 s.
TEST_F(ground_markers_test, a_paused_square_trap_emits_nothing_but_runs_and_resumes_at_the_next_tick)
{
    auto* trap = new efEffect::CSquareTrap(kMarkerAt, 4.0f, 0xC8C83232u);
    // In both calls here the result equals the state just set.
    EXPECT_FALSE(trap->SetFlag(false, 0));
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    EXPECT_EQ(MarkerLiveAll(), 0u);
    ASSERT_EQ(TasksOf<efEffect::CSquareTrap>().size(), 1u);
    EXPECT_TRUE(trap->SetFlag(true, 0));
    UpdateEffects(0.05);
    EXPECT_EQ(MarkerLiveAll(), 0u);
    UpdateEffects(0.05);  // 1.1: a glow tick, no shadow or rune tick
    EXPECT_EQ(LiveCount(5), 1u);
    EXPECT_EQ(LiveCount(2), 0u);
    trap->SetActive(0);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<efEffect::CSquareTrap>().empty());
}

// The trap's alpha is 0xC8, 200. The shadow is black with alpha 94, while the glow (60) and the
// rune (140) keep the trap's red, green and blue.
TEST_F(ground_markers_test, a_square_trap_scales_its_colour_alpha_for_shadow_glow_and_rune)
{
    new efEffect::CSquareTrap(kMarkerAt, 4.0f, 0xC8C83232u);
    UpdateEffects(0.0);
    UpdateEffects(0.9);
    const auto shadows = LiveParticles(2);
    ASSERT_FALSE(shadows.empty());
    EXPECT_EQ(shadows[0]->StartDesc.colour, 0x5E000000u);  // 200 * 120 / 255 = 94
    bool glow = false, rune = false;
    for (CBillboard* particle : LiveParticles(5)) {
        glow = glow || particle->StartDesc.colour == 0x3CC83232u;
        rune = rune || particle->StartDesc.colour == 0x8CC83232u;
    }
    EXPECT_TRUE(glow && rune);
}

TEST_F(ground_markers_test, a_flower_light_stops_when_switched_off_and_follows_its_position)
{
    auto* light = new efEffect::CFlowerLight(kMarkerAt, 3.0f);
    UpdateEffects(0.0);
    const D3DXVECTOR3 moved(5.0f, 0.0f, 30.0f);
    // Moved after the start but before the first particles are due, so they must appear around the
    // new x of 5. The tolerance of 3.5 leaves room for their scatter.
    light->SetPosition(moved);
    UpdateEffects(0.1);
    ASSERT_FALSE(LiveParticles(5).empty());
    for (CBillboard* particle : LiveParticles(5)) EXPECT_NEAR(particle->StartDesc.position.x, 5.0f, 3.5f);
    light->SetActive(0);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CFlowerLight>().empty());
}

// The turn falls in the frame from 0.46 to 0.47 s. Sounds are cleared just before that frame, so
// only what the turn itself plays is seen: ef112 with a sparkle size, ef108 without.
TEST_F(ground_markers_test, an_area_healing_without_sparkles_plays_the_plain_sound_at_the_turn)
{
    for (const float sparkle : {0.0f, 3.0f}) {
        ::ClearTasks();
        ClearRecentSounds();
        new efEffect::CAreaHealing(kMarkerAt, 4.0f, 2.0f, 1.0f, sparkle);
        UpdateEffects(0.0);
        UpdateEffects(0.46);
        ClearRecentSounds();
        UpdateEffects(0.01);
        EXPECT_EQ(RecentlyPlayed(u"ef108"), sparkle == 0.0f);
        EXPECT_EQ(RecentlyPlayed(u"ef112"), sparkle > 0.0f);
    }
}

// One frame runs over the turn and must serve both phases. It adds 30 crosses, 2 particles for the
// turn sparkle and 16 for four ticks of two sparkles, each a star and a halo: 48 on top of the
// first 60.
TEST_F(ground_markers_test, a_frame_across_the_turn_makes_crosses_then_the_turn_sparkle_then_the_owed_sparkles)
{
    auto* healing = new efEffect::CAreaHealing(kMarkerAt, 4.0f, 2.0f, 1.0f, 3.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.4);
    const std::size_t crosses = LiveCount(5);
    EXPECT_EQ(crosses, 60u);
    UpdateEffects(0.2);  // 0.6: the frame's thirty crosses, the turn sparkle, four sparkle ticks
    EXPECT_EQ(healing->SparkleTicksDone(), 4);
    EXPECT_EQ(LiveCount(5), crosses + 30u + 2u + 4u * 2u * 2u);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CAreaHealing>().empty());
}

TEST_F(ground_markers_test, an_area_healing_switched_to_level_zero_ends_at_its_next_update)
{
    auto* healing = new efEffect::CAreaHealing(kMarkerAt, 4.0f, 2.0f, 1.0f, 3.0f);
    UpdateEffects(0.0);
    healing->SetActive(0);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CAreaHealing>().empty());
}

// A negative Elapsed is a delay, so the burst at -0.4 begins 0.4 s after the one at 0. Sorting
// frees the check from the order of the task list.
TEST_F(ground_markers_test, a_leaf_healing_starts_three_leaf_bursts_two_tenths_apart)
{
    SpawnLeafHealing(kMarkerAt, 5.0f, 4.0f);
    EXPECT_EQ(TasksOf<efEffect::CAreaHealing>().size(), 1u);
    std::vector<double> starts;
    for (efEffect::CSakura* burst : TasksOf<efEffect::CSakura>()) starts.push_back(burst->Elapsed);
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_DOUBLE_EQ(starts[0], -0.4);
    EXPECT_DOUBLE_EQ(starts[2], 0.0);
}

TEST_F(ground_markers_test, combos_take_their_element_colours_and_unknown_elements_are_grey)
{
    struct row_t {
        std::int32_t element;
        std::uint32_t first;
    };
    // Elements 1 and 7 have colours of their own; 0 and 8, just outside them, share the grey.
    for (const row_t row : {row_t{1, 0x64C85050u}, row_t{7, 0x646464C8u}, row_t{0, 0x46A0A0A0u}, row_t{8, 0x46A0A0A0u}}) {
        ::ClearTasks();
        SpawnCombo(kMarkerAt, 5.0f, row.element);
        const auto combos = TasksOf<efEffect::CCombo>();
        ASSERT_EQ(combos.size(), 1u);
        EXPECT_EQ(combos[0]->OuterColour, row.first) << row.element;
        // The combo carries the actor bit in its own mask, and the global flag reads false once
        // the spawner has returned.
        EXPECT_NE(combos[0]->UpdateMask & kUpdateActor, 0u);
        EXPECT_FALSE(ActorEffectFlag);
    }
}

// The 33 particles and both sounds are there as soon as the call returns; no update is needed.
TEST_F(ground_markers_test, a_ball_hit_burst_makes_flashes_streaks_rings_and_twenty_bubbles_with_two_sounds)
{
    EffectRequest request;
    request.position = kMarkerAt;
    request.scale = 3.0f;
    PlayBallHitBurst(request);
    EXPECT_EQ(LiveCount(5), 3u + 8u + 2u + 20u);
    EXPECT_TRUE(RecentlyPlayed(u"sb002"));
    EXPECT_TRUE(RecentlyPlayed(u"sb005"));
}

}  // namespace
}  // namespace rothmel::test
