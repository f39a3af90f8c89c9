/*
 * Covers spawners that combine several effects, a molotov storm, a fire spiral and a smoke cloud,
 * and the spiral animator. Each test calls one spawner and then reads what it queued: tasks by
 * type, particles with their delays and colours, and sounds in playing order. Delayed parts are
 * created at once with a negative Elapsed, so most timing can be checked without running frames.
 * The fixture also uses the device log, through which a buffer creation can be made to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/molotov.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kFireSmokeAt(2.0f, 1.0f, 40.0f);

class fire_smoke_spawners_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log is emptied before the base set-up, so entries from an earlier test are dropped
        // while those made during set-up remain.
        ResetEffectLog();
        element_effect_test::SetUp();
    }
};

TEST_F(fire_smoke_spawners_test, the_spiral_animator_winds_one_and_a_half_turns_while_rising)
{
    struct spiral_case_t {
        double elapsed;
        float x, y, z;  // offsets from the start
    };
    // The first three values are the starting angle, the radius and the rise.
    const float a[4] = {0.5f, 2.0f, 6.0f, 0.0f};
    const float start[3] = {1.0f, 2.0f, 3.0f};
    // Progress is squared even under linear easing. At half time the spiral has therefore risen 6
    // * 0.25 = 1.5 and turned 3π * 0.25, a quarter of its one and a half turns.
    const float q = 0.25f;  // the square of a half
    const float middle = 0.5f + 3.0f * 3.1415927f * q;
    for (const spiral_case_t& c : {spiral_case_t{0.0, 2.0f * std::sin(0.5f), 0.0f, 2.0f * std::cos(0.5f)},
                                   spiral_case_t{0.4, 2.0f * std::sin(middle), 6.0f * q, 2.0f * std::cos(middle)},
                                   spiral_case_t{0.8, 2.0f * std::sin(0.5f + 3.0f * 3.1415927f), 6.0f,
                                                 2.0f * std::cos(0.5f + 3.0f * 3.1415927f)}}) {
        float out[3] = {};
        EXPECT_TRUE(AnimSpiral3(out, start, c.elapsed, 0.8, {EaseLinear, 0}, a, nullptr));
        EXPECT_NEAR(out[0], start[0] + c.x, 1e-5f) << c.elapsed;
        EXPECT_NEAR(out[1], start[1] + c.y, 1e-5f) << c.elapsed;
        EXPECT_NEAR(out[2], start[2] + c.z, 1e-5f) << c.elapsed;
    }
}

TEST_F(fire_smoke_spawners_test, the_molotov_storm_is_blue_and_sounds_first)
{
    SpawnMolotovStorm(kFireSmokeAt);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef063", u"ef064", u"ef704"}));
    const auto molotovs = TasksOf<efEffect::CMolotov>();
    ASSERT_EQ(molotovs.size(), 1u);
    // Colours are packed as alpha, red, green, blue from the top byte down. Here 0x64, 0x64, 0xC8
    // is 100, 100, 200, so blue dominates.
    EXPECT_EQ(molotovs[0]->FireColour, 0x786464C8u);
    EXPECT_EQ(molotovs[0]->DropColour, 0xF03232C8u);
    EXPECT_EQ(TasksOf<efEffect::CFireStorm>().size(), 1u);
}

TEST_F(fire_smoke_spawners_test, the_fire_spiral_hands_over_to_a_molotov_and_a_storm_after_its_tubes_and_smoke)
{
    SpawnFireSpiral(kFireSmokeAt, 8.0f);
    const auto tubes = TasksOf<CEffectModel>();
    ASSERT_EQ(tubes.size(), 5u);
    for (std::size_t i = 0; i < tubes.size(); ++i) EXPECT_NEAR(tubes[i]->Elapsed, -0.1 * static_cast<double>(i), 1e-9);
    std::size_t puffs = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        // The list also holds other particles, so the spiral's smoke is picked out by its colour.
        if (p->StartDesc.colour != 0x64C85032u) continue;
        ++puffs;
        // Delays run from 0.3 to 0.3 + 0.02 * 19 = 0.68. The small margin absorbs rounding at both
        // ends.
        EXPECT_GE(p->Elapsed, -(0.3 + 0.02 * 19) - 1e-9);
        EXPECT_LE(p->Elapsed, -0.3 + 1e-9);
        EXPECT_TRUE(p->DepthTest);
    }
    EXPECT_EQ(puffs, 60u);
    const auto molotovs = TasksOf<efEffect::CMolotov>();
    const auto storms = TasksOf<efEffect::CFireStorm>();
    ASSERT_EQ(molotovs.size(), 1u);
    ASSERT_EQ(storms.size(), 1u);
    EXPECT_DOUBLE_EQ(molotovs[0]->Elapsed, -0.6);
    EXPECT_DOUBLE_EQ(storms[0]->Elapsed, -0.6);
    EXPECT_EQ(molotovs[0]->FireColour, 0xA0C85032u);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef048", u"ef075"}));
    UpdateEffects(0.0);
    // At 0.55 s the parts delayed by 0.6 s are still silent. The next 0.1 s crosses that point and
    // their sounds join the list.
    RunFrames(0.55);
    EXPECT_EQ(played.size(), 2u);
    RunFrames(0.1);
    // The molotov and the storm follow with sounds of their own.
    const auto sounds = PlayedNames();
    // The first five names are compared and later ones are left open, but the size must be checked
    // before the iterators reach that far.
    ASSERT_GE(sounds.size(), 5u);
    EXPECT_EQ(std::vector<std::u16string>(sounds.begin(), sounds.begin() + 5),
              (std::vector<std::u16string>{u"ef048", u"ef075", u"ef063", u"ef064", u"ef704"}));
}

TEST_F(fire_smoke_spawners_test, a_tube_that_cannot_be_built_leaves_the_rest_of_the_spiral)
{
    // The failure is armed before the spawn because the tubes create their buffers during it. One
    // creation fails, so four of the five tubes remain.
    log().FailNext("CreateVertexBuffer", E_OUTOFMEMORY);
    SpawnFireSpiral(kFireSmokeAt, 8.0f);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);
    EXPECT_EQ(TasksOf<efEffect::CMolotov>().size(), 1u);
    EXPECT_EQ(TasksOf<efEffect::CFireStorm>().size(), 1u);
    RunFrames(2.0);
    // The later parts must still start and sound, and the surviving tubes must still run out,
    // after the failed one was dropped.
    EXPECT_GT(played.size(), 5u);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
}

TEST_F(fire_smoke_spawners_test, the_smoke_cloud_faces_the_camera_and_grows_ring_by_ring)
{
    efCatalogue::SpawnSmokeCloud(kFireSmokeAt);
    EXPECT_EQ(TasksOf<efEffect::CSmokeBall>().size(), 1u);
    const auto puffs = LiveParticles(2);
    ASSERT_EQ(puffs.size(), 600u);
    // The camera looks down +z: the disk stands 10 units towards it, across x and y.
    for (std::size_t n = 0; n < puffs.size(); ++n) {
        const CBillboard* p = puffs[n];
        // Puffs come in creation order, three to a ring, so 600 puffs make 200 rings. The checks
        // below rely on that order.
        const int ring = static_cast<int>(n / 3);
        const D3DXVECTOR3 off = p->StartDesc.position - kFireSmokeAt;
        EXPECT_NEAR(off.z, -10.0f, 1e-4f);
        // The square root makes the radius grow quickly at first: ring 50 reaches up to 15 units
        // and ring 199 nearly 30. The divisor is a float, since integer division would give zero
        // for each ring.
        EXPECT_LE(std::hypot(off.x, off.y), 30.0f * std::sqrt(ring / 200.0f) + 1e-4f);
        EXPECT_NEAR(p->Elapsed, -(0.5 + 0.005 * ring), 1e-9);
        EXPECT_FALSE(p->DepthTest);
        EXPECT_EQ(p->StartDesc.colour & 0x00FFFFFFu, ring % 2 == 0 ? 0xB4B4B4u : 0xF0F0F0u);
        // Alpha sits in the top byte and varies from 140 to 199, so it is checked as a range,
        // apart from the exact grey.
        const std::uint32_t alpha = p->StartDesc.colour >> 24;
        EXPECT_GE(alpha, 140u);
        EXPECT_LT(alpha, 200u);
    }
    // Ring 0 has radius zero, so its three puffs sit on the centre line whatever their angle.
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_NEAR(puffs[n]->StartDesc.position.x, kFireSmokeAt.x, 1e-5f);
        EXPECT_NEAR(puffs[n]->StartDesc.position.y, kFireSmokeAt.y, 1e-5f);
    }
}

TEST_F(fire_smoke_spawners_test, the_smoke_cloud_lies_flat_under_a_camera_looking_down)
{
    // The camera looks along -y, so the up vector has to be another axis; an up vector parallel to
    // the view would leave the look-at matrix undefined.
    D3D_SetLookAt(kFireSmokeAt + D3DXVECTOR3(0.0f, 50.0f, 0.0f), kFireSmokeAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    // Spawners work from the captured view, so the new camera must be captured before the cloud is
    // spawned.
    EffectView::Capture();
    efCatalogue::SpawnSmokeCloud(kFireSmokeAt);
    for (const CBillboard* p : LiveParticles(2)) EXPECT_NEAR(p->StartDesc.position.y - kFireSmokeAt.y, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace rothmel::test
