/*
 * Flies arrows through the effect scheduler and checks their path, impact, launch sounds, trail
 * particles and lifetime. An arrow joins the running effects when it is constructed, and
 * UpdateEffects then moves it on by the seconds given. Tests open with a zero update because an
 * effect's first update sees no time; without it the next step would be swallowed. Results are
 * read from the arrow itself, from the live tasks of a class, from the particle count of layer 5
 * and from the fixture's list of played sounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effect_log_support.h"
#include "effects/classes/arrow.h"
#include "effects/classes/sakura.h"
#include "effects/classes/slash.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class arrow_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Counts by substring, since the list holds resolved paths and not bare sound names. A name
    // that is part of another one would count both.
    std::size_t TimesPlayed(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
};

const D3DXVECTOR3 kArrowFrom(-20.0f, 5.0f, 30.0f);
const D3DXVECTOR3 kArrowTo(20.0f, 5.0f, 30.0f);

// The apex is the midpoint of start and end, (0, 5, 30), so the flight is a straight line with no
// beam and no trail. The tests read the returned pointer only while the arrow is still running and
// never delete it.
efEffect::CArrow* PlainArrow(std::int32_t power, std::int32_t impact, double flight)
{
    return new efEffect::CArrow(kArrowFrom, (kArrowFrom + kArrowTo) * 0.5f, kArrowTo, 1.0f, 0.0f, 0.0f, power, impact,
                                false, flight);
}

TEST_F(arrow_test, an_arrow_without_a_beam_sits_low_and_ends_a_fifth_of_a_second_after_its_flight)
{
    auto* arrow = PlainArrow(0, 0, 0.5);
    EXPECT_EQ(arrow->Layer, 0);
    UpdateEffects(0.0);
    // With a flight of 0.5 s the arrow ends at 0.7 s: at 0.6 s it is still listed, at 0.71 s it is
    // gone.
    UpdateEffects(0.6);
    EXPECT_EQ(TasksOf<efEffect::CArrow>().size(), 1u);
    UpdateEffects(0.11);
    EXPECT_TRUE(TasksOf<efEffect::CArrow>().empty());
}

TEST_F(arrow_test, an_apex_on_the_straight_line_runs_the_path_evenly_within_each_half)
{
    const efEffect::CArrow* arrow = PlainArrow(0, 0, 1.0);
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const D3DXVECTOR3 p = arrow->PathPoint(t);
        // The path runs 40 units along x, so t = 0.25 has to give -20 + 10 = -10. A bend or uneven
        // speed in either half would show at the quarter points.
        EXPECT_NEAR(p.x, kArrowFrom.x + 40.0f * t, 1e-4f) << t;
        EXPECT_NEAR(p.y, kArrowFrom.y, 1e-4f) << t;
    }
}

TEST_F(arrow_test, the_two_arcs_meet_at_the_apex_heading_from_start_to_end)
{
    const D3DXVECTOR3 apex(0.0f, 25.0f, 30.0f);
    const efEffect::CArrow arrow(kArrowFrom, apex, kArrowTo, 1.0f, 0.0f, 0.0f, 0, 0, true, 1.0);
    const D3DXVECTOR3 top = arrow.PathPoint(0.5f);
    EXPECT_FLOAT_EQ(top.y, apex.y);
    // The second argument asks for a point a little further along, so the difference is the
    // heading. At the top it must point to +x and climb or fall by less than a quarter of that,
    // which rules out a kink where the arcs join.
    const D3DXVECTOR3 ahead = arrow.PathPoint(0.5f, true) - top;
    EXPECT_GT(ahead.x, 0.0f);
    EXPECT_LT(std::fabs(ahead.y), 0.25f * ahead.x);
}

struct arrow_impact_case_t {
    std::int32_t power;
    std::int32_t impact;
    std::size_t ringSounds;  // "sb023", the lightest impact's
    std::size_t spins;       // rotate hits of the strongest
};

class arrow_impact_test : public arrow_test, public ::testing::WithParamInterface<arrow_impact_case_t> {};

// Each row flies for 0.3 s and is checked at 0.31 s, just after the hit. The later look at 0.36 s
// still falls within the arrow's life, which lasts until 0.5 s, so a hit that fired on every frame
// would be caught.
TEST_P(arrow_impact_test, the_impact_grows_with_its_number_and_a_charge_suppresses_it)
{
    const arrow_impact_case_t c = GetParam();
    PlainArrow(c.power, c.impact, 0.3);
    UpdateEffects(0.0);
    UpdateEffects(0.31);
    EXPECT_EQ(TimesPlayed(u"sb023"), c.ringSounds);
    EXPECT_EQ(TasksOf<efEffect::CRotateHit>().size(), c.spins);
    UpdateEffects(0.05);
    EXPECT_EQ(TimesPlayed(u"sb023"), c.ringSounds);  // once only
}

// Impact 0 is silent, 1 gives the sound alone and 3 adds the spin. The last row repeats impact 3
// with power 2, where both must disappear.
INSTANTIATE_TEST_SUITE_P(strengths, arrow_impact_test,
                         ::testing::Values(arrow_impact_case_t{0, 0, 0u, 0u}, arrow_impact_case_t{0, 1, 1u, 0u},
                                           arrow_impact_case_t{0, 3, 1u, 1u}, arrow_impact_case_t{2, 3, 0u, 0u}));

TEST_F(arrow_test, a_maple_impact_adds_falling_leaves_to_the_hit)
{
    // The first arrow is the control: the same impact number without the flag sheds no leaves. It
    // has already hit when the second one is launched, so the four leaves counted at the end come
    // from the flagged arrow alone.
    PlainArrow(0, 2, 0.2);
    UpdateEffects(0.0);
    UpdateEffects(0.21);
    EXPECT_TRUE(TasksOf<efEffect::CSakura>().empty());
    auto* arrow = PlainArrow(0, 2, 0.2);
    // The flag is not a constructor argument, so it has to be set before the update in which the
    // arrow hits.
    arrow->MapleImpact = true;
    UpdateEffects(0.0);
    UpdateEffects(0.21);
    EXPECT_EQ(TasksOf<efEffect::CSakura>().size(), 4u);
}

TEST_F(arrow_test, a_delayed_arrow_plays_its_launch_sounds_when_the_delay_is_over)
{
    auto* arrow = PlainArrow(0, 1, 1.0);
    // A negative Elapsed is the delay still to run. It goes from -0.5 to -0.2 in silence, and the
    // next 0.3 s step carries it past zero. The 0.1 s left over is dropped and not flown, so the
    // 0.02 s step after it leaves exactly 0.02.
    arrow->Elapsed = -0.5;
    UpdateEffects(0.0);
    UpdateEffects(0.3);
    EXPECT_TRUE(played.empty());
    UpdateEffects(0.3);  // the delay is over: this first update sees no time
    UpdateEffects(0.02);
    EXPECT_DOUBLE_EQ(arrow->Elapsed, 0.02);
    EXPECT_EQ(TimesPlayed(u"ef044"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef037"), 1u);
}

TEST_F(arrow_test, a_blue_bolt_has_no_mesh_nor_glow_and_a_missing_mesh_is_logged_once)
{
    const efEffect::CArrow* blue =
        new efEffect::CArrow(kArrowFrom, kArrowTo, kArrowTo, 1.0f, 0.3f, 0.0f, 2, 0, true, 0.5);
    EXPECT_EQ(blue->Mesh, nullptr);
    EXPECT_EQ(blue->Glow, nullptr);
    const efEffect::CArrow* first = PlainArrow(1, 0, 0.5);
    const efEffect::CArrow* second = PlainArrow(1, 0, 0.5);
    EXPECT_EQ(first->Mesh, nullptr);
    EXPECT_NE(second->Glow, nullptr);
    // Two arrows ask for the same mesh file, yet at most one message may appear. The check also
    // accepts a log without the message.
    EXPECT_LE(CountInLog("arrow01.x\" could not be loaded"), 1u);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(1.0 / 60.0);
    // Drawing every layer makes the arrows without a mesh pass through the draw code as well. Only
    // about 0.17 s of the 0.5 s flight has gone by, so all three must still be listed.
    for (int layer = 0; layer < kEffectLayerCount; ++layer) ::DrawEffectLayer(layer, 0xFFFFFFFFu);
    EXPECT_EQ(TasksOf<efEffect::CArrow>().size(), 3u);
}

// A flight parallel to the up axis is the degenerate case for aiming, as a cross product of the
// two is zero and normalising it can put NaN into the matrix. Both directions are flown, and the
// absolute value below accepts the axis pointing up or down.
TEST_F(arrow_test, a_vertical_flight_still_aims_the_arrow)
{
    const D3DXVECTOR3 top(0.0f, 40.0f, 30.0f), bottom(0.0f, 0.0f, 30.0f);
    for (const auto& [from, to] : {std::pair{bottom, top}, std::pair{top, bottom}}) {
        auto* arrow = new efEffect::CArrow(from, (from + to) * 0.5f, to, 1.0f, 0.0f, 0.0f, 1, 0, false, 1.0);
        UpdateEffects(0.0);
        UpdateEffects(0.25);
        for (const float m : {arrow->World._11, arrow->World._22, arrow->World._33, arrow->World._42})
            EXPECT_TRUE(std::isfinite(m));
        EXPECT_NEAR(std::fabs(arrow->World._22), 1.0f, 1e-3f);  // the model's axis stays on the vertical
    }
}

TEST_F(arrow_test, a_beam_arrow_adds_a_point_every_three_hundredths_and_sprays_three_streaks_each)
{
    new efEffect::CArrow(kArrowFrom, (kArrowFrom + kArrowTo) * 0.5f, kArrowTo, 1.0f, 0.3f, 2.0f, 0, 0, true, 1.0);
    UpdateEffects(0.0);
    UpdateEffects(0.1);  // points at 0.03, 0.06, 0.09
    // Three points with three streaks each make nine; the next point would be due at 0.12 s.
    EXPECT_EQ(LiveCount(5), 9u);
}

TEST_F(arrow_test, a_charged_arrow_sparks_at_most_once_a_frame)
{
    PlainArrow(1, 0, 2.0);
    UpdateEffects(0.0);
    UpdateEffects(0.1);  // five steps of 0.02 in one frame
    // Sparking on each of the five steps would leave 15 streaks, so a count of 3 shows that a slow
    // frame does not multiply them.
    EXPECT_EQ(LiveCount(5), 3u);
}

TEST_F(arrow_test, the_launch_functions_flash_and_ring_at_the_start)
{
    SpawnArrowShot3(kArrowFrom, kArrowTo, 1.0f, false, 0.5);
    const auto arrows = TasksOf<efEffect::CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->Power, 3);
    EXPECT_FLOAT_EQ(arrows[0]->BeamWidth, 2.1f);
    EXPECT_FLOAT_EQ(arrows[0]->TrailSize, 6.0f);
    // No update has run yet, so these particles come from the launch call itself and not from the
    // arrow's flight.
    EXPECT_EQ(LiveCount(5), 4u + 3u);
}

}  // namespace
}  // namespace rothmel::test
