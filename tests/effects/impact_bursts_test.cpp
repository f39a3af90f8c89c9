/*
 * Spawns hit and impact effects at one point and inspects the particles and tasks they leave,
 * without running a frame. What a particle will do is read from its set-up: its start description,
 * the target in its position channel, its lifetime, and Elapsed, where a negative value is a delay
 * still to run and a positive one a head start. Particles are picked by exact colour, so others in
 * the same burst are passed over. The facing line tests spawn nothing and check a computed offset
 * against the current camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effect_log_support.h"
#include "effects/classes/smoke.h"
#include "effects/classes/thrust.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "element_effect_support.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kBurstAt(0.0f, 0.0f, 40.0f);

class impact_bursts_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // The x of the highest arm of the spiral's puffs a tenth of the way out (0.15 s late).
    static float SpiralArmX(float angle)
    {
        ::ClearTasks();
        SpawnSpiralSlash(kBurstAt, 10.0f, angle);
        // With no matching puff x stays 0, which neither value expected by the spiral test allows,
        // so a changed colour or delay fails there instead of slipping through.
        float x = 0.0f, y = -1e9f;
        for (const CBillboard* p : LiveParticles(5)) {
            if (p->StartDesc.colour != 0xC8C85032u || std::fabs(p->Elapsed + 0.15) > 1e-6) continue;
            if (p->StartDesc.position.y > y) {
                y = p->StartDesc.position.y;
                x = p->StartDesc.position.x - kBurstAt.x;
            }
        }
        return x;
    }
};

struct facing_line_case_t {
    D3DXVECTOR3 eye;
    D3DXVECTOR3 across;  // the camera's right on the ground
};

class facing_line_test : public impact_bursts_test, public ::testing::WithParamInterface<facing_line_case_t> {};

TEST_P(facing_line_test, the_impact_line_stands_upright_facing_the_cameras_heading_whatever_its_pitch)
{
    const facing_line_case_t c = GetParam();
    // FacingLineOffset takes no camera argument, so the view has to be set before it is called.
    D3D_SetLookAt(c.eye, kBurstAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    for (const float angle : {0.0f, 1.0f, 2.5f}) {
        // The offset points straight up at angle 1.2566371 (0.4 pi). For angle 0 and length 2, a
        // is -1.2566371, so y is 2 cos a = 0.618 and the share along the camera's right is 2 sin a
        // = -1.902.
        const float a = angle - 1.2566371f;
        const D3DXVECTOR3 o = FacingLineOffset(angle, 2.0f);
        EXPECT_NEAR(o.y, 2.0f * std::cos(a), 1e-5f) << angle;
        EXPECT_NEAR(o.x * c.across.x + o.z * c.across.z, 2.0f * std::sin(a), 1e-5f) << angle;
    }
}

// The second camera looks down at 45 degrees on the first one's heading and must give the same
// line. The third heads along +x, where right is -z.
INSTANTIATE_TEST_SUITE_P(cameras, facing_line_test,
                         ::testing::Values(facing_line_case_t{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
                                           facing_line_case_t{{0.0f, 30.0f, 10.0f}, {1.0f, 0.0f, 0.0f}},
                                           facing_line_case_t{{-40.0f, 25.0f, 40.0f}, {0.0f, 0.0f, -1.0f}}));

TEST_F(impact_bursts_test, the_triple_impact_returns_its_step_whatever_it_made)
{
    EXPECT_DOUBLE_EQ(SpawnTripleImpact(kBurstAt, 0x8CC85032u, 4.0f, 0.3f, 0xC8C85032u), 0.025);
    ::ClearTasks();
    // NaN spreads through arithmetic and equals nothing, so a step worked out from these arguments
    // would fail the comparison.
    const float nothing = std::nanf("");
    EXPECT_DOUBLE_EQ(SpawnTripleImpact(D3DXVECTOR3(nothing, nothing, nothing), 0u, nothing, nothing, 0u), 0.025);
}


TEST_F(impact_bursts_test, the_spiral_turns_the_other_way_when_the_angle_points_backwards)
{
    // The highest arm lies 2 sin(0.314) = 0.618 to one side of the centre, and turning the angle
    // by pi moves it the same distance to the other side.
    EXPECT_NEAR(SpiralArmX(0.0f), -2.0f * std::sin(0.31415927f), 1e-3f);
    EXPECT_NEAR(SpiralArmX(3.1415927f), 2.0f * std::sin(0.31415927f), 1e-3f);
}

TEST_F(impact_bursts_test, the_rotate_blow_burst_raises_forty_red_streaks_upright)
{
    SpawnRotateBlowBurst(kBurstAt, 10.0f);
    std::size_t red = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        const auto* streak = dynamic_cast<const CPrimitive*>(p);
        if (streak == nullptr || p->StartDesc.colour != 0xC8C83232u || p->Lifetime != 0.5) continue;
        ++red;
        EXPECT_TRUE(streak->FaceCamera);
        EXPECT_FLOAT_EQ(streak->Orientation.y, 1.0f);
        // The position channel holds the target, so this difference is the climb: 60 units for a
        // burst of size 10.
        EXPECT_FLOAT_EQ(p->Channels[kChannelPosition].a[1] - p->StartDesc.position.y, 60.0f);
        // Distance is taken on the ground plane only. The streaks start in a ring between half the
        // size and the full size, here 5 to 10.
        const float r = std::hypot(p->StartDesc.position.x - kBurstAt.x, p->StartDesc.position.z - kBurstAt.z);
        EXPECT_TRUE(r >= 5.0f - 1e-3f && r <= 10.0f + 1e-3f) << r;
        EXPECT_TRUE(p->Elapsed <= 0.0 && p->Elapsed > -0.8);
    }
    EXPECT_EQ(red, 40u);
}

TEST_F(impact_bursts_test, the_rock_thrust_flings_half_its_rocks_along_the_angle)
{
    SpawnRockThrust(kBurstAt, 10.0f, 1.5707964f);  // along +x
    std::size_t along = 0, around = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        if (p->StartDesc.colour != 0xC8F08C46u) continue;
        const D3DXVECTOR3 to(p->Channels[kChannelPosition].a[0], p->Channels[kChannelPosition].a[1],
                             p->Channels[kChannelPosition].a[2]);
        const D3DXVECTOR3 path = to - p->StartDesc.position;
        // This test must come before the x-y plane test below, because a rock thrown along +x has
        // no z movement either and would be counted as one of the others.
        if (std::fabs(path.y) < 1e-3f && std::fabs(path.z) < 1e-3f && path.x >= 12.0f - 1e-3f && path.x <= 24.0f + 1e-3f)
            ++along;
        else if (std::fabs(path.z) < 1e-3f)
            ++around;  // out in the x-y plane
    }
    EXPECT_EQ(along, 12u);
    EXPECT_EQ(around, 12u);
    EXPECT_EQ(TasksOf<efEffect::CHitThrust2>().size(), 1u);
}

TEST_F(impact_bursts_test, the_thunder_burst_runs_thirty_bolts_that_ignore_depth_within_a_short_delay)
{
    SpawnThunderBurst(kBurstAt, 10.0f);
    const auto runs = TasksOf<CLightningRun>();
    EXPECT_EQ(runs.size(), 30u);
    for (const CLightningRun* run : runs) {
        EXPECT_FALSE(run->DepthTest);
        EXPECT_TRUE(run->Elapsed <= 0.0 && run->Elapsed > -0.8);
    }
}

TEST_F(impact_bursts_test, the_skill_hit_smoke_starts_its_clouds_a_fifth_of_a_second_in)
{
    SpawnSkillHitSmoke(kBurstAt, 8.0f);
    const auto clouds = TasksOf<efEffect::CSmoke>();
    ASSERT_EQ(clouds.size(), 2u);
    // A positive Elapsed means the clouds are already 0.2 s into their life when they appear, the
    // reverse of the delays checked above.
    for (const efEffect::CSmoke* cloud : clouds) EXPECT_DOUBLE_EQ(cloud->Elapsed, 0.2);
}

}  // namespace
}  // namespace rothmel::test
