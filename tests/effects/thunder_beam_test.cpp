/*
 * Checks the two-armed spiral beam: its path, its colour variants, how long its task lives and
 * when its bolts stop. Path and colour are read from a beam that is built on the stack and not
 * updated. The lifetime tests run real frames until the task table holds no beam, so they also
 * cover the fading after the spiral is complete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/classes/thunder_beam.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using thunder_beam_test = element_effect_test;

const D3DXVECTOR3 kSpiralCentre(0.0f, 5.0f, 30.0f);

// Seconds of 1/60 s frames until the beam's task is gone (or the limit).
double ThunderBeamLifetime(double limit)
{
    const double frame = 1.0 / 60.0;
    double t = 0.0;
    UpdateEffects(0.0);
    while (t < limit) {
        UpdateEffects(frame);
        t += frame;
        bool alive = false;
        // Looks the beam up afresh after each frame instead of keeping a pointer, which could
        // dangle once the beam has ended.
        for (CEffect* task : TaskTable()) alive = alive || dynamic_cast<efEffect::CThunderBeam*>(task) != nullptr;
        if (!alive) return t;
    }
    return t;
}

TEST_F(thunder_beam_test, the_arms_turn_one_and_a_half_times_outwards_mirrored_through_the_centre)
{
    const efEffect::CThunderBeam beam(kSpiralCentre, 0.0f, false, false, 1.0, 0.4f, 12.0f);
    struct row_t {
        double t;
        D3DXVECTOR3 arm0;  // offset from the centre
    };
    // The radius grows evenly to 12 while the angle runs through 540 degrees. At 1/6 that is
    // radius 2 after a quarter turn, so +x; at 0.5 it is 6 after three quarters, so -x; at 1 it is
    // 12 after one and a half turns, so -z.
    for (const row_t row : {row_t{0.0, {0.0f, 0.0f, 0.0f}}, row_t{1.0 / 6.0, {2.0f, 0.0f, 0.0f}},
                            row_t{0.5, {-6.0f, 0.0f, 0.0f}}, row_t{1.0, {0.0f, 0.0f, -12.0f}}}) {
        const D3DXVECTOR3 a = beam.ArmPoint(0, row.t) - kSpiralCentre;
        const D3DXVECTOR3 b = beam.ArmPoint(1, row.t) - kSpiralCentre;
        EXPECT_NEAR(a.x, row.arm0.x, 1e-4f) << row.t;
        EXPECT_NEAR(a.z, row.arm0.z, 1e-4f) << row.t;
        EXPECT_NEAR(b.x, -row.arm0.x, 1e-4f) << row.t;
        EXPECT_NEAR(b.z, -row.arm0.z, 1e-4f) << row.t;
        EXPECT_FLOAT_EQ(a.y, 0.0f);
    }
}

TEST_F(thunder_beam_test, the_colour_variant_picks_textures_edges_and_flare_colour)
{
    for (const bool blue : {false, true}) {
        const efEffect::CThunderBeam beam(kSpiralCentre, 0.0f, blue, false, 1.0, 0.4f, 12.0f);
        for (const auto& arm : beam.Beams) {
            // Each variant takes its own quarter of the texture's width, blue from 0.5 to 0.75 and
            // the other from 0.75 to 1.
            EXPECT_FLOAT_EQ(arm->U0, blue ? 0.5f : 0.75f);
            EXPECT_FLOAT_EQ(arm->U1, blue ? 0.75f : 1.0f);
            EXPECT_FALSE(arm->DepthTest);
            ASSERT_EQ(arm->Children.size(), 2u);
            EXPECT_EQ(arm->Children[0]->StartDesc.colour, blue ? 0xFF6464C8u : 0xFF969632u);
            EXPECT_DOUBLE_EQ(arm->Children[0]->Lifetime, 1.5);
        }
    }
}

TEST_F(thunder_beam_test, the_beam_outlives_its_flares_and_its_last_points)
{
    new efEffect::CThunderBeam(kSpiralCentre, 0.0f, false, false, 1.0, 0.4f, 12.0f);
    const double lifetime = ThunderBeamLifetime(5.0);
    EXPECT_GE(lifetime, 1.5);
    EXPECT_GE(lifetime, 1.0 + 0.7 - 0.05) << "the last points, added as the spiral ends, age 0.7 s";
    EXPECT_LT(lifetime, 2.2);
}

TEST_F(thunder_beam_test, bolts_stop_cracking_once_the_spiral_is_complete)
{
    auto* beam = new efEffect::CThunderBeam(kSpiralCentre, 0.0f, false, true, 0.5, 0.4f, 12.0f);
    UpdateEffects(0.0);
    RunFrames(0.3);
    EXPECT_FALSE(beam->Done);
    EXPECT_FALSE(TasksOf<CLightningVolt>().empty());
    RunFrames(0.7);
    ASSERT_TRUE(beam->Done);
    const std::size_t bolts = TasksOf<CLightningVolt>().size();
    RunFrames(0.2);
    // Older bolts may still fade out during these 0.2 s, so the count may fall but must not rise.
    EXPECT_LE(TasksOf<CLightningVolt>().size(), bolts);
}

TEST_F(thunder_beam_test, a_duration_of_no_time_ends_the_spiral_at_once_instead_of_crackling_forever)
{
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for having reached the duration would not come true. A beam that never ended would return at
    // least the limit of 10 and fail.
    for (const double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        ::ClearTasks();
        new efEffect::CThunderBeam(kSpiralCentre, 0.0f, true, true, duration, 0.4f, 12.0f);
        EXPECT_LT(ThunderBeamLifetime(10.0), 1.5) << duration;
    }
}

}  // namespace
}  // namespace rothmel::test
