/*
 * Checks the healing circle, whose crosses climb a spiral until a fountain just after 0.46 s,
 * followed by a set number of sparkle ticks. Tests step to 0.46 s and then take one frame of 0.01
 * s to look at the fountain alone. The last two tests cover the shorter point cure and the light
 * column, which starts a delayed healing.
 */
#include <gtest/gtest.h>

#include "effects/classes/healing.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using healing_test = element_effect_test;

const D3DXVECTOR3 kHealAt(0.0f, 0.0f, 30.0f);

// A sparkle of 0 means no flash at the fountain; the last value, 8, is the height of the spiral's
// top.
efEffect::CHealing* NewTestHealing(std::int32_t ticks, float sparkle)
{
    return new efEffect::CHealing(kHealAt, 1.0f, 0xC86464C8u, ticks, sparkle, 4.0f, 8.0f);
}

// With no ticks to wait for, the fountain frame is also the last one. Clearing the sounds first
// keeps those of the start out of the check.
TEST_F(healing_test, a_circle_without_ticks_ends_at_the_fountain_without_flash_or_sound)
{
    NewTestHealing(0, 3.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.46);
    ASSERT_EQ(TasksOf<efEffect::CHealing>().size(), 1u);
    ClearRecentSounds();
    UpdateEffects(0.01);
    EXPECT_TRUE(TasksOf<efEffect::CHealing>().empty());
    EXPECT_FALSE(RecentlyPlayed(u"ef112"));
    EXPECT_FALSE(RecentlyPlayed(u"ef108"));
}

TEST_F(healing_test, the_fountain_flash_needs_a_sparkle_size_else_the_plain_sound_plays)
{
    for (const float sparkle : {0.0f, 3.0f}) {
        ::ClearTasks();
        NewTestHealing(6, sparkle);
        UpdateEffects(0.0);
        UpdateEffects(0.46);
        ClearRecentSounds();
        UpdateEffects(0.01);
        EXPECT_EQ(RecentlyPlayed(u"ef108"), sparkle == 0.0f);
        EXPECT_EQ(RecentlyPlayed(u"ef112"), sparkle > 0.0f);
    }
}

TEST_F(healing_test, a_long_sparkle_frame_serves_every_due_tick_and_ends_at_the_last)
{
    efEffect::CHealing* healing = NewTestHealing(6, 3.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.46);
    UpdateEffects(0.01);  // the fountain; the sparkle clock starts with this frame's time
    const std::size_t before = LiveCount(5);
    // The sparkle clock goes from 0.01 to 0.12 s, in which two ticks fall. Each makes two sparkles
    // of two particles, so eight are added.
    UpdateEffects(0.11);
    EXPECT_EQ(healing->TicksDone(), 2);
    EXPECT_EQ(LiveCount(5), before + 2u * 2u * 2u);
    // The four ticks left are all due within this frame, and the last of them ends the circle.
    UpdateEffects(1.0);
    EXPECT_TRUE(TasksOf<efEffect::CHealing>().empty());
}

TEST_F(healing_test, level_zero_ends_a_running_circle_without_its_fountain)
{
    efEffect::CHealing* healing = NewTestHealing(6, 3.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    const std::size_t crosses = LiveCount(5);
    EXPECT_EQ(crosses, 60u);
    healing->SetActive(0);
    // The frame runs to 0.7 s, well past the fountain, so an unchanged count shows that the switch
    // is looked at before anything is made.
    UpdateEffects(0.5);
    EXPECT_TRUE(TasksOf<efEffect::CHealing>().empty());
    EXPECT_EQ(LiveCount(5), crosses);
}

TEST_F(healing_test, spiral_ticks_past_the_top_place_their_crosses_at_full_height_on_the_axis)
{
    NewTestHealing(6, 0.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.6);
    std::size_t onAxis = 0;
    for (CBillboard* cross : LiveParticles(5))
        if (cross->StartDesc.position.y == 8.0f && cross->StartDesc.position.x == 0.0f) ++onAxis;
    // At least 70: 32 crosses plus two for each of 19 ticks. Exact comparison is possible because
    // the spiral stops at its top.
    EXPECT_GE(onAxis, 32u + 2u * 19u);
}

// Streaks come 0.03 s apart, so nine exist at 0.29 s and the count stands still until the end. The
// last frame, to 0.41 s, passes 0.4 s and adds 35 particles.
TEST_F(healing_test, a_point_cure_bursts_and_ends_at_four_tenths)
{
    new efEffect::CPointCure(kHealAt, 0xC8C86496u, true, 1.0f, 4.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    UpdateEffects(0.1);
    UpdateEffects(0.09);  // 0.29: a streak every 0.03 s so far
    UpdateEffects(0.06);  // 0.35: no more wind past 0.3
    ASSERT_EQ(TasksOf<efEffect::CPointCure>().size(), 1u);
    const std::size_t wind = LiveCount(5);
    EXPECT_EQ(wind, 9u);
    UpdateEffects(0.06);
    EXPECT_TRUE(TasksOf<efEffect::CPointCure>().empty());
    EXPECT_EQ(LiveCount(5), wind + 32u + 3u);
}

TEST_F(healing_test, a_light_column_starts_its_purple_healing_three_tenths_late)
{
    efEffect::CHealing* healing = SpawnLightColumn(kHealAt, 4.0f, 8.0f);
    ASSERT_NE(healing, nullptr);
    // The negative clock holds the healing back for 0.3 s, while the column's 80 particles exist
    // as soon as the call returns.
    EXPECT_DOUBLE_EQ(healing->Elapsed, -0.3);
    EXPECT_EQ(LiveCount(5), 80u);
}

}  // namespace
}  // namespace rothmel::test
