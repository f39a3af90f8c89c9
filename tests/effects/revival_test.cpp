/*
 * Steps the revival and fortune effects through time and checks when their sounds, light pillars
 * and falling crosses appear and when their tasks end. Pillars are recognised by a texture
 * coordinate and crosses by their alpha easing function. Effects made with new go on the task list
 * by themselves, so the tests find them through TasksOf and delete nothing. One more test covers
 * the cross afterglow, which is a plain call with no updates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/revival.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class revival_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Searches inside the path, because the log holds paths while the tests know just the sound's
    // name.
    std::size_t RevivalTimesPlayed(const std::u16string& name) const
    {
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& sound) {
            return sound.path.find(name) != std::u16string::npos;
        }));
    }
    // Light pillars are the only particles whose texture rectangle starts at 0.01.
    static std::size_t RevivalPillars()
    {
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [](const CBillboard* p) {
            return p->StartDesc.uv[1] == 0.01f;
        }));
    }
    static std::size_t RevivalFallingCrosses()
    {
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [](const CBillboard* p) {
            return p->Channels[kChannelAlpha].ease.function == EaseRapidPulse;
        }));
    }
};

const D3DXVECTOR3 kRevivalFoot(1.0f, -2.0f, 30.0f);

struct revival_sound_case_t {
    std::int32_t pairs;
    std::size_t burstSounds;
};

TEST_F(revival_test, the_burst_sounds_play_only_with_sparkle_pairs)
{
    // A count of -3 still expects the burst sounds; of these cases only 0 goes without them.
    for (const revival_sound_case_t c : {revival_sound_case_t{0, 0u}, {1, 1u}, {4, 1u}, {-3, 1u}}) {
        SCOPED_TRACE(c.pairs);
        // Sounds and tasks carry over from one case to the next, so both are emptied, or the
        // second case would count the first one's ef107 as well.
        played.clear();
        ::ClearTasks();
        new efEffect::CRevival(kRevivalFoot, 1.0f, c.pairs, 1.0f, false);
        UpdateEffects(0.0);
        RunFrames(2.5);
        EXPECT_TRUE(TasksOf<efEffect::CRevival>().empty());
        EXPECT_EQ(RevivalTimesPlayed(u"ef107"), 1u);
        EXPECT_EQ(RevivalTimesPlayed(u"ef108"), c.burstSounds);
        EXPECT_EQ(RevivalTimesPlayed(u"ef112"), c.burstSounds);
    }
}

TEST_F(revival_test, opens_with_two_pillars_and_no_cross_in_the_first_update)
{
    new efEffect::CRevival(kRevivalFoot, 2.0f, 0, 0.0f, false);
    // Read before the first update, because the constructor itself raises the pillars.
    EXPECT_EQ(RevivalPillars(), 2u);
    UpdateEffects(0.0);
    EXPECT_EQ(RevivalFallingCrosses(), 0u);
    UpdateEffects(0.05);  // ticks at 0.02 and 0.04
    EXPECT_EQ(RevivalFallingCrosses(), 2u);
    for (const CBillboard* p : LiveParticles(5)) {
        if (p->StartDesc.uv[1] != 0.01f) continue;
        // The height grows with the scale: 9.6 * 2 = 19.2 above the foot at -2, so 17.2.
        EXPECT_FLOAT_EQ(p->StartDesc.position.y, kRevivalFoot.y + 9.6f * 2.0f);
    }
}

TEST_F(revival_test, a_long_frame_over_the_burst_counts_only_the_wind_ticks_from_it_on)
{
    auto* revival = new efEffect::CRevival(kRevivalFoot, 1.0f, 2, 1.0f, false);
    UpdateEffects(0.0);
    UpdateEffects(1.15);
    // One frame from 0 to 1.15 runs over the burst; the time it skipped must not be made up as
    // wind ticks.
    EXPECT_EQ(revival->WindTicks(), 0);
    UpdateEffects(0.2);  // 1.35: the ticks at 1.2 and 1.3
    EXPECT_EQ(revival->WindTicks(), 2);
    EXPECT_EQ(RevivalTimesPlayed(u"ef108"), 1u);
}

TEST_F(revival_test, the_revival_ends_at_its_tenth_wind_spell)
{
    new efEffect::CRevival(kRevivalFoot, 1.0f, 1, 1.0f, true);
    UpdateEffects(0.0);
    UpdateEffects(1.25);  // the spell at 1.2
    // Eight steps take the time from 1.25 to 2.05 and pass one mark each, 1.3 to 2.0, for nine
    // spells in all. The step after the loop passes 2.1, the tenth, and ends the task. Staying
    // 0.05 away from the marks keeps rounding from moving a spell into another frame.
    for (int spell = 1; spell < 9; ++spell) UpdateEffects(0.1);
    ASSERT_EQ(TasksOf<efEffect::CRevival>().size(), 1u);
    EXPECT_EQ(TasksOf<efEffect::CRevival>().front()->WindTicks(), 9);
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CRevival>().empty());
}

TEST_F(revival_test, the_second_and_third_fortune_raise_their_pillars_0_3_and_0_6_s_after_the_first)
{
    SpawnFortune(kRevivalFoot, 1.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(RevivalPillars(), 2u);
    // The checks at 0.28, 0.32, 0.58 and 0.62 stand 0.02 s to either side of the two delays. Each
    // fortune brings two pillars, hence 2, 4 and 6.
    RunFrames(0.28, 0.01);
    EXPECT_EQ(RevivalPillars(), 2u);
    RunFrames(0.04, 0.01);
    EXPECT_EQ(RevivalPillars(), 4u);
    RunFrames(0.26, 0.01);
    EXPECT_EQ(RevivalPillars(), 4u);
    RunFrames(0.04, 0.01);
    EXPECT_EQ(RevivalPillars(), 6u);
    EXPECT_EQ(RevivalTimesPlayed(u"ef107"), 3u);
}

TEST_F(revival_test, a_fortune_ends_when_its_crosses_stop_and_leaves_its_particles_alive)
{
    new efEffect::CFortune(kRevivalFoot, 1.0f, 0x50C83232u, 0x50969632u, 0.8);
    UpdateEffects(0.0);
    // The checks at 0.39 and 0.42 enclose the moment the task ends, well short of the 0.8 passed
    // in.
    RunFrames(0.39, 0.01);
    ASSERT_EQ(TasksOf<efEffect::CFortune>().size(), 1u);
    const std::size_t crosses = RevivalFallingCrosses();
    EXPECT_GE(crosses, 18u);
    RunFrames(0.03, 0.01);
    EXPECT_TRUE(TasksOf<efEffect::CFortune>().empty());
    // The particles outlive the task that made them, so the count may not fall when it goes.
    EXPECT_GE(RevivalFallingCrosses(), crosses);
    EXPECT_EQ(RevivalPillars(), 2u);
}

TEST_F(revival_test, fortune_crosses_take_a_blend_of_the_shifted_colours)
{
    // Red 0xc8 / 255 + 0.3 saturates; blue 0x32 and 0xc8 both shifted blend between them.
    new efEffect::CFortune(kRevivalFoot, 1.0f, 0x50C83232u, 0x503232C8u, 0.8);
    UpdateEffects(0.0);
    RunFrames(0.2, 0.01);
    for (const CBillboard* p : LiveParticles(5)) {
        if (p->Channels[kChannelAlpha].ease.function != EaseRapidPulse) continue;
        const std::uint32_t c = p->StartDesc.colour;
        // The crosses have an alpha of 0xC8, not the 0x50 of the two colours passed in.
        EXPECT_EQ(c >> 24, 0xC8u);
        // The lowest red comes from the second colour: 0x32 / 255 + 0.3 is about 0.496, or 126 of
        // 255, which is 0x7E. Blue has the same floor, from the first colour.
        EXPECT_GE((c >> 16) & 0xFFu, 0x7Eu);
        EXPECT_GE(c & 0xFFu, 0x7Eu);
    }
}

TEST_F(revival_test, the_cross_afterglow_flies_out_on_the_camera_side_and_plays_its_sounds)
{
    const D3DXVECTOR3 at(0.0f, 0.0f, 30.0f);
    PlayCrossAfterglow(at, 4.0f);
    EXPECT_EQ(RevivalTimesPlayed(u"ef906"), 1u);
    std::size_t flying = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        if (p->Channels[kChannelPosition].motion != AnimLerp3) continue;
        ++flying;
        // The camera looks down +z from the origin: every target lies on the near side.
        EXPECT_LE(p->Channels[kChannelPosition].a[2], at.z + 1e-3f);
    }
    // Without this count the loop would also pass if nothing flew.
    EXPECT_EQ(flying, 32u);
}

}  // namespace
}  // namespace rothmel::test
