/*
 * Drives the curse rain, its single drops, the curved motion and the paper whirl. The two rain
 * tests take the CCurseRain out of the task table and step it with CurseStep, which shows whether
 * it wants to go on. The other tests call a spawner or the motion function directly and inspect
 * the start values, channels and waiting times of what was made. Only the paper whirl test needs
 * UpdateEffects, because its sounds come later than its particles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effect_log_support.h"
#include "effects/classes/curse_rain.h"
#include "effects/framework/effect_mesh.h"
#include "effects/spawners/paper_whirl.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class curse_rain_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t CurseParticlesColoured(std::int32_t renderType, std::uint32_t colour)
    {
        const auto particles = LiveParticles(renderType);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            return p->StartDesc.colour == colour;
        }));
    }
    // The rain driven by the test as its owner, outside the table.
    static bool CurseStep(efEffect::CCurseRain& rain, double dt)
    {
        // Elapsed moves before Update runs, so Update sees the time at the end of the frame. A
        // result of false means that the rain has finished.
        rain.Elapsed += dt;
        return rain.Update(dt);
    }
};

const D3DXVECTOR3 kCurseCentre(0.0f, -5.0f, 50.0f);

TEST_F(curse_rain_test, frames_of_a_hundredth_make_three_or_four_drops_and_the_rain_stops_at_exactly_700)
{
    efEffect::CCurseRain rain(kCurseCentre, 0.1f);
    // The rain is a local object, so the table must not keep hold of it.
    rain.UnregisterTask();
    ASSERT_TRUE(CurseStep(rain, 0.0));
    std::int32_t before = rain.Drops();
    bool running = true;
    while (running) {
        running = CurseStep(rain, 0.01);
        const std::int32_t made = rain.Drops() - before;
        before = rain.Drops();
        // 700 drops in two seconds are 350 a second, or 3.5 in a hundredth, hence 3 or 4 a frame.
        // The last frame is exempt because the cap of 700 may cut it short.
        if (running) {
            EXPECT_TRUE(made == 3 || made == 4) << made;
        }
        // Keeps a rain that never stops from hanging the test: a failed ASSERT leaves the
        // function.
        ASSERT_LE(rain.Elapsed, 2.5);
    }
    EXPECT_EQ(rain.Drops(), 700);
    // The margin is one frame of 0.01 s and a little for rounding.
    EXPECT_NEAR(rain.Elapsed, 2.0, 0.011);
}

TEST_F(curse_rain_test, a_frame_longer_than_the_remaining_drops_stops_at_exactly_700)
{
    efEffect::CCurseRain rain(kCurseCentre, 0.1f);
    rain.UnregisterTask();
    CurseStep(rain, 0.0);
    while (rain.Drops() < 690) ASSERT_TRUE(CurseStep(rain, 0.01));
    // The loop ends with 690 to 693 drops, since a frame adds at most four. Half a second would
    // bring about 175 more, so the cap has to act in the middle of this frame.
    EXPECT_FALSE(CurseStep(rain, 0.5));
    EXPECT_EQ(rain.Drops(), 700);
}

TEST_F(curse_rain_test, a_drop_streaks_along_the_tilt_onto_the_point_and_lands_in_puffs_splashes_and_rings)
{
    // 1.4 pi is 252 degrees, with a cosine near -0.309 and a sine near -0.951. Going back 30 units
    // from the landing point puts the start near x = 9.3 and y = 23.5, above and to the right, and
    // the streak ends at y = -5.
    const float tilt = 1.4f * 3.1415927f;
    SpawnCurseDrop(kCurseCentre, 10.0f, tilt, 30.0f, 0.75, 0.0);
    ASSERT_EQ(CurseParticlesColoured(2, 0xC8000000u), 1u);
    const CBillboard* streak = nullptr;
    for (const CBillboard* p : LiveParticles(2))
        if (p->StartDesc.colour == 0xC8000000u) streak = p;
    EXPECT_NEAR(streak->StartDesc.position.x, kCurseCentre.x - 30.0f * std::cos(tilt), 1e-3f);
    EXPECT_NEAR(streak->StartDesc.position.y, kCurseCentre.y - 30.0f * std::sin(tilt), 1e-3f);
    EXPECT_FLOAT_EQ(streak->Channels[kChannelPosition].a[1], kCurseCentre.y);
    EXPECT_FALSE(streak->DepthTest);
    EXPECT_EQ(CurseParticlesColoured(2, 0x32000000u), 6u);
    std::size_t rings = 0, splashes = 0;
    for (CEffect* task : TaskTable())
        if (auto* ring = dynamic_cast<CEffectModel*>(task)) {
            ++rings;
            EXPECT_EQ(ring->Layer, 2);
            // The rings are created together with the streak but wait 0.75 s, the fall time passed
            // in, so they appear as the drop lands.
            EXPECT_NEAR(ring->Elapsed, -0.75, 1e-9);
        }
    for (const CBillboard* p : LiveParticles(2)) {
        // Keeps black particles with an alpha of 70 or more. That drops the six puffs at alpha 50
        // (0x32), and the next line drops the streak itself at 200 (0xC8).
        if ((p->StartDesc.colour & 0x00FFFFFFu) != 0u || p->StartDesc.colour >> 24 < 70u) continue;
        if (p->StartDesc.colour == 0xC8000000u) continue;
        ++splashes;
        EXPECT_NEAR(p->Elapsed, -0.75, 1e-9);
    }
    EXPECT_EQ(rings, 4u);
    EXPECT_EQ(splashes, 4u);
}

TEST_F(curse_rain_test, the_bezier_motion_runs_from_the_start_through_the_control_pull_to_the_end)
{
    struct bezier_case_t {
        double elapsed;
        float expected;
    };
    const float start = 2.0f, control = 10.0f, end = 4.0f;
    // The curve is quadratic, so its middle is (start + 2 * control + end) / 4 = (2 + 20 + 4) / 4
    // = 6.5. The control value pulls the path past the end value of 4 without the path ever
    // reaching 10.
    for (const bezier_case_t c : {bezier_case_t{0.0, 2.0f}, {1.0, 4.0f}, {0.5, (2.0f + 2.0f * 10.0f + 4.0f) / 4.0f}}) {
        SCOPED_TRACE(c.elapsed);
        const float s[3] = {start, start, start}, a[3] = {control, control, control}, b[3] = {end, end, end};
        float out[3] = {};
        EXPECT_TRUE(AnimBezier3(out, s, c.elapsed, 1.0, channel_easing_t{EaseLinear, 0}, a, b));
        for (const float v : out) EXPECT_FLOAT_EQ(v, c.expected);
    }
}

TEST_F(curse_rain_test, the_paper_whirl_scatters_ninety_quarter_pictures_and_plays_its_sounds_after_a_fifth)
{
    SpawnPaperWhirl(kCurseCentre, 2.0f);
    std::size_t pieces = 0;
    for (const CBillboard* p : LiveParticles(2)) {
        // Render type 2 may hold other particles too, so the pieces are known by their opaque
        // white.
        if (p->StartDesc.colour != 0xFFFFFFFFu) continue;
        ++pieces;
        EXPECT_FLOAT_EQ(p->StartDesc.uv[1], 0.25f);
        // A piece shows a quarter of the picture's width.
        EXPECT_FLOAT_EQ(p->StartDesc.uv[2] - p->StartDesc.uv[0], 0.25f);
        EXPECT_EQ(p->Channels[kChannelPosition].motion, AnimBezier3);
    }
    EXPECT_EQ(pieces, 90u);
    EXPECT_EQ(CurseParticlesColoured(5, 0x3CFFFFFFu), 40u);
    // Nothing may sound at the moment of the spawn; the four sounds are due by 0.25 s.
    EXPECT_TRUE(played.empty());
    UpdateEffects(0.0);
    RunFrames(0.25);
    for (const char16_t* name : {u"ef073", u"ef810", u"ef098", u"ef703"})
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [&](const played_sound_t& s) {
            // A played path may have a folder and an ending around the name, so finding the name
            // inside it is enough.
            return s.path.find(name) != std::u16string::npos;
        })) << std::string(name, name + 5);
}

}  // namespace
}  // namespace rothmel::test
