/*
 * Drives the lightning effects and checks what they leave behind: tasks in the task table, live
 * particles of a layer and the sounds collected in played. An effect is built directly or through
 * a spawner, gets one zero-length update, and then has its clock stepped to just before and just
 * past a limit. Broken lengths, durations and sizes get tests of their own, because an effect that
 * can't work out its end must still leave the table. Effects that end inside a test are looked up
 * again by type, unless the test owns the object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/classes/lightning_volt.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using lightning_volt_test = element_effect_test;

const D3DXVECTOR3 kVoltAt(0.0f, 0.0f, 40.0f);

TEST_F(lightning_volt_test, ramp_hold_fall_and_trapezoid_easings)
{
    // The rows straddle each bend. The first curve climbs until 0.5, holds until 0.85 and falls
    // over the last 0.15, so 0.925 gives 1 - 0.075 / 0.15 = 0.5. The second climbs within 0.05 and
    // falls from 0.9, so 0.925 gives 1 - 0.025 / 0.1 = 0.75.
    const struct {
        double t;
        float rampHoldFall, trapezoid;
    } rows[] = {{0.0, 0.0f, 0.0f}, {0.025, 0.05f, 0.5f}, {0.25, 0.5f, 1.0f}, {0.5, 1.0f, 1.0f},
                {0.85, 1.0f, 1.0f}, {0.925, 0.5f, 0.75f}, {0.95, 1.0f / 3.0f, 0.5f}, {1.0, 0.0f, 0.0f}};
    for (const auto& row : rows) {
        EXPECT_NEAR(EaseRampHoldFall(row.t), row.rampHoldFall, 1e-5f) << row.t;
        EXPECT_NEAR(EaseTrapezoid(row.t), row.trapezoid, 1e-5f) << row.t;
    }
}

TEST_F(lightning_volt_test, a_volt_runs_three_bolts_fifty_units_a_second_and_ends_with_its_frame)
{
    // The test owns the volt, so the pointer stays readable after the volt has left the table, and
    // the test must delete it.
    efEffect::CLightningVolt* volt = OwnedByTest(new efEffect::CLightningVolt(kVoltAt, 2.0f, false, 0.0, 0.0f, 10.0f));
    EXPECT_EQ(TasksOf<CLightningRun>().size(), 3u);
    EXPECT_EQ(played.size(), 2u);
    ASSERT_NE(volt->BoundsParticle, nullptr);
    // Length 10 at 50 units a second gives 0.2 s; the frames below stop at 0.15 s, then pass the
    // end at 0.25 s.
    EXPECT_NEAR(volt->BoundsParticle->Lifetime, 0.2, 1e-9);
    const auto& end = volt->BoundsParticle->Channels[kChannelPosition].a;
    EXPECT_NEAR(end[2], kVoltAt.z + 10.0f, 1e-4f) << "yaw 0 runs along +z";
    UpdateEffects(0.0);
    RunFrames(0.15, 0.05);
    EXPECT_TRUE(volt->Registered());
    RunFrames(0.1, 0.05);
    EXPECT_FALSE(volt->Registered());
    delete volt;
}

TEST_F(lightning_volt_test, a_volt_whose_length_gives_no_time_draws_nothing_and_ends_at_once)
{
    // Divided by the speed, these lengths give a time of zero, a negative one, NaN and infinity;
    // none of them is an end that a clock could reach.
    for (const float length : {0.0f, -5.0f, NAN, INFINITY}) {
        ::ClearTasks();
        // Emptied each round, so that a sound from one length can't fail the check for the next.
        played.clear();
        efEffect::CLightningVolt* volt = OwnedByTest(new efEffect::CLightningVolt(kVoltAt, 2.0f, false, 0.0, 0.0f, length));
        EXPECT_TRUE(TasksOf<CLightningRun>().empty()) << length;
        EXPECT_TRUE(played.empty());
        UpdateEffects(0.0);
        EXPECT_FALSE(volt->Registered());
        delete volt;
    }
}

TEST_F(lightning_volt_test, tall_bounds_double_the_frame_height_about_its_centre)
{
    efEffect::CLightningVolt volt(kVoltAt, 2.0f, false, 0.0, 0.0f, 10.0f);
    // Puts the particle halfway through its 0.2 s; the zero step then works out its state for that
    // moment without moving the clock on.
    volt.BoundsParticle->Elapsed = 0.1;
    volt.BoundsParticle->Update(0.0);
    float rect[4];
    volt.BoundsParticle->GetScreenRect(rect);
    std::vector<BoundsRect> bounds;
    volt.CollectBounds(&bounds);
    ASSERT_EQ(bounds.size(), 1u);
    // h is half the frame's height, added above and below: a frame from 100 to 140 has h 20 and
    // gives bounds from 80 to 160, twice as tall about the same centre.
    const float h = (rect[3] - rect[1]) / 2.0f;
    EXPECT_FLOAT_EQ(bounds[0].left, rect[0]);
    EXPECT_FLOAT_EQ(bounds[0].right, rect[2]);
    EXPECT_FLOAT_EQ(bounds[0].top, rect[1] - h);
    EXPECT_FLOAT_EQ(bounds[0].bottom, rect[3] + h);
    // Without its particle the volt has no frame to measure, so it must add no rectangle at all.
    volt.BoundsParticle.reset();
    bounds.clear();
    volt.CollectBounds(&bounds);
    EXPECT_TRUE(bounds.empty());
}

TEST_F(lightning_volt_test, spawning_a_volt_fans_eight_crackles_ahead_with_growing_delays)
{
    EffectRequest request;
    request.position = kVoltAt;
    request.scale = 1.0f;
    request.param1 = 10.0f;
    efEffect::CLightningVolt* volt = SpawnLightningVolt(request, true);
    EXPECT_TRUE(volt->Registered());
    const auto runs = TasksOf<CLightningRun>();
    // Eleven runs are the volt's own three bolts and the eight crackles.
    ASSERT_EQ(runs.size(), 11u);
    double latest = 0.0;
    for (const CLightningRun* run : runs) {
        // A negative Elapsed is time still to wait, so the minimum finds the longest delay, here
        // 0.06 s.
        latest = std::min(latest, run->Elapsed);
        EXPECT_GT(run->End.z, kVoltAt.z - 1e-3f) << "no run goes back against the yaw";
    }
    EXPECT_NEAR(latest, -0.06, 1e-9);
}

TEST_F(lightning_volt_test, railgun_waves_come_one_per_fifth_of_ninety_percent_of_the_duration)
{
    // Ninety percent of the duration is divided by 0.2 s and rounded down, with at least one wave:
    // 1.0 gives 4.5 and so 4, while 0.1 gives 0.45 and is raised to 1. The huge duration must stop
    // at the cap, since its quotient doesn't fit a 32-bit count.
    const struct {
        double duration;
        std::uint32_t waves;
    } rows[] = {{0.1, 1}, {0.2, 1}, {1.0, 4}, {0.0, 1}, {-2.0, 1}, {NAN, 1}, {1e30, kMaxRailgunWaves}};
    for (const auto& row : rows) EXPECT_EQ(RailgunWaveCount(row.duration), row.waves) << row.duration;
    EffectRequest request;
    request.position = kVoltAt;
    request.angle = 1.0f;
    request.param1 = 1.0f;
    SpawnRailgun(request);
    EXPECT_EQ(TasksOf<CLightningRun>().size(), 32u);
    EXPECT_EQ(played.size(), 7u);
    EXPECT_EQ(TasksOf<efEffect::CRailgun>().size(), 1u);
}

TEST_F(lightning_volt_test, a_railgun_stops_its_muzzle_rings_at_ninety_percent_and_ends_at_its_duration)
{
    auto* railgun = new efEffect::CRailgun(kVoltAt, 1.0f, false, 1.0, 0.0f, 150.0f);
    EXPECT_EQ(railgun->BoundsParticle->StartDesc.pivotX, -1.0f) << "direction 0 fires like a positive one";
    const auto beams = LiveParticles(5);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_NEAR(beams[0]->StartDesc.rotation, -1.5707963f, 1e-6f);
    UpdateEffects(0.0);
    RunFrames(0.9, 0.05);
    const std::size_t tubes = TasksOf<CEffectModel>().size();
    EXPECT_GT(tubes, 0u);
    // Older rings may fade during the next frame, so the count may drop but must not grow.
    const std::size_t rings = LiveCount(5);
    RunFrames(0.05, 0.05);
    EXPECT_LE(LiveCount(5), rings) << "no ring from a frame that begins at 0.9 s";
    EXPECT_EQ(TasksOf<efEffect::CRailgun>().size(), 1u);
    // Takes the clock from 0.95 s to 1.05 s, past the duration of 1 s.
    RunFrames(0.1, 0.05);
    EXPECT_TRUE(TasksOf<efEffect::CRailgun>().empty());
}

TEST_F(lightning_volt_test, a_railgun_without_a_usable_duration_shows_nothing_and_ends_at_once)
{
    for (const double duration : {0.0, -1.0, static_cast<double>(NAN)}) {
        ::ClearTasks();
        new efEffect::CRailgun(kVoltAt, 1.0f, true, duration, -1.0f, 150.0f);
        EXPECT_EQ(LiveCount(5), 0u);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CRailgun>().empty()) << duration;
    }
}

TEST_F(lightning_volt_test, a_crackle_of_a_broken_size_runs_its_time_without_drawing_a_segment)
{
    // The sizes are NaN but the end points are finite, so the run keeps a valid time of 0.3 s.
    // Equal FirstDrawn and LastDrawn below mean an empty range of segments.
    CLightningRun* run = NewLightningRun(u"thunder_04", kVoltAt, NAN, kVoltAt, kVoltAt + D3DXVECTOR3(5.0f, 0.0f, 0.0f),
                                         NAN, NAN, 0, 0.3);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    EXPECT_EQ(run->FirstDrawn, 0);
    EXPECT_EQ(run->LastDrawn, 0);
    RunFrames(0.3, 0.05);
    EXPECT_TRUE(TasksOf<CLightningRun>().empty());
}

}  // namespace
}  // namespace rothmel::test
