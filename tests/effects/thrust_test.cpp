/*
 * Exercises the thrust, poison bubble and flare burst effects, and the spawn functions for an ice
 * thrust, a blood splash and a rising column. The thrust is run both in short frames and in one
 * long frame, because its parts depend on how the time is cut up. Delayed sprites exist from the
 * start with a negative Elapsed, so their start times can be read without running a frame. Sounds
 * are counted through the shared played list, and the flare burst is the one object a test has to
 * delete itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/thrust.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using thrust_test = element_effect_test;

const D3DXVECTOR3 kThrustAt(0.0f, 5.0f, 30.0f);

// Duration serves as the kind of a model here: 0.3 s picks out the spikes and 0.225 s the rings.
// The match is exact, so it has to be the same double that the effect assigns.
std::size_t ThrustModelsOfDuration(const std::vector<CEffectModel*>& models, double duration)
{
    return static_cast<std::size_t>(
        std::count_if(models.begin(), models.end(), [&](const CEffectModel* m) { return m->Duration == duration; }));
}

TEST_F(thrust_test, a_thrust_makes_spikes_rings_and_four_lines_then_ends_at_its_time)
{
    new efEffect::CHitThrust2(kThrustAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), false, 4.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(played.size(), 2u);
    UpdateEffects(0.01);  // passes the spikes' moment only
    EXPECT_EQ(ThrustModelsOfDuration(TasksOf<CEffectModel>(), 0.3), 2u);
    for (int frame = 0; frame < 10; ++frame) UpdateEffects(0.03);  // t 0.31
    const auto thrusts = TasksOf<efEffect::CHitThrust2>();
    ASSERT_EQ(thrusts.size(), 1u);
    // Lines fall due every 0.035 s, so 0.31 s would have room for eight. In short frames the
    // effect stops at four.
    EXPECT_EQ(thrusts[0]->LinesSpawned, 4u);
    UpdateEffects(0.05);
    EXPECT_TRUE(TasksOf<efEffect::CHitThrust2>().empty());
}

TEST_F(thrust_test, one_long_frame_makes_every_due_ring_at_one_place_and_may_pass_four_lines)
{
    auto* thrust = new efEffect::CHitThrust2(kThrustAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), true, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.2);  // rings at 0.045 .. 0.18, lines at 0.035 .. 0.175
    // Five lines are due by 0.175 s and all are made, one more than in short frames: the limit of
    // four does not cut off a frame already under way.
    EXPECT_EQ(thrust->LinesSpawned, 5u);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(ThrustModelsOfDuration(rings, 0.225), 4u);
    for (const CEffectModel* ring : rings) {
        if (ring->Duration != 0.225) continue;
        // The rings were due at different times but share the place the thrust has at the frame's
        // end: 3 * 2 * (0.2 / 0.35) = 3.43 ahead of the root.
        EXPECT_FLOAT_EQ(ring->Base.position.z, kThrustAt.z + 3.0f * 2.0f * (0.2f / 0.35f));
    }
}

TEST_F(thrust_test, a_thrust_without_a_direction_keeps_all_its_parts_at_its_root)
{
    new efEffect::CHitThrust2(kThrustAt, D3DXVECTOR3(0.0f, 0.0f, 0.0f), false, 3.0f);
    UpdateEffects(0.0);
    // Twelve frames come to 0.3 s, short of the thrust's 0.35 s, so it is still making parts when
    // they are checked.
    for (int frame = 0; frame < 12; ++frame) UpdateEffects(0.025);
    const auto models = TasksOf<CEffectModel>();
    ASSERT_FALSE(models.empty());
    for (const CEffectModel* model : models) {
        // A zero vector cannot be normalised by dividing by its length. This comparison would also
        // fail on a NaN position.
        EXPECT_FLOAT_EQ(model->Base.position.x, kThrustAt.x);
        EXPECT_FLOAT_EQ(model->Base.position.z, kThrustAt.z);
    }
}

TEST_F(thrust_test, poison_bubbles_stream_along_the_direction_for_one_second)
{
    new efEffect::CBubblePoison(kThrustAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0xC832C832u, 10.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    const auto bubbles = LiveParticles(2);
    // The count fits ten bubbles for each whole tenth of a second: two tenths here, and one in the
    // next test, which expects 10.
    ASSERT_EQ(bubbles.size(), 20u);
    for (const CBillboard* bubble : bubbles) {
        const float endZ = bubble->Channels[kChannelPosition].a[2];
        // The travel varies by a fifth around the length of 10, so the bubbles end between z 38
        // and z 42.
        EXPECT_GE(endZ, kThrustAt.z + 0.8f * 10.0f - 1e-3f);
        EXPECT_LE(endZ, kThrustAt.z + 1.2f * 10.0f + 1e-3f);
    }
    UpdateEffects(0.8);
    EXPECT_TRUE(TasksOf<efEffect::CBubblePoison>().empty());
}

TEST_F(thrust_test, bubbles_without_a_direction_spread_flat_and_stay_at_their_height)
{
    new efEffect::CBubblePoison(kThrustAt, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0xC8C86432u, 10.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto bubbles = LiveParticles(2);
    ASSERT_EQ(bubbles.size(), 10u);
    for (const CBillboard* bubble : bubbles) EXPECT_FLOAT_EQ(bubble->Channels[kChannelPosition].a[1], kThrustAt.y);
}

TEST_F(thrust_test, a_flare_burst_is_left_to_its_owner_and_lives_as_long_as_its_frame)
{
    auto* flare = OwnedByTest(new efEffect::CFlareBurst(kThrustAt, 0.6, 0.2, 1.0f, 5.0f));
    EXPECT_DOUBLE_EQ(flare->Elapsed, 0.2);
    std::vector<BoundsRect> bounds;
    flare->CollectBounds(&bounds);
    EXPECT_EQ(bounds.size(), 1u);
    UpdateEffects(0.0);
    UpdateEffects(0.55);
    // The 0.2 s head start on Elapsed does not shorten the life: the burst is still registered
    // after 0.55 s and gone after 0.65 s, on either side of its 0.6 s.
    EXPECT_TRUE(flare->Registered());
    UpdateEffects(0.1);
    EXPECT_FALSE(flare->Registered());
    // Ending only takes the burst out of the task table. The object stays valid for the check
    // above until the test deletes it.
    delete flare;
}

TEST_F(thrust_test, an_ice_thrust_throws_shards_and_a_blue_thrust_along_its_angle_value)
{
    EffectRequest request;
    request.position = kThrustAt;
    request.scale = 8.0f;
    request.angle = -1.0f;
    efEffect::CHitThrust2* thrust = SpawnIceThrust(request);
    EXPECT_TRUE(thrust->Coloured);
    // The angle is used as the x component itself, not as an angle to turn by: the sine of -1.0
    // would have given -0.84.
    EXPECT_FLOAT_EQ(thrust->Direction.x, -1.0f);
    // The thrust takes half of the request's scale of 8.
    EXPECT_FLOAT_EQ(thrust->Size, 4.0f);
    EXPECT_EQ(LiveCount(5), 12u + 24u);
    EXPECT_EQ(played.size(), 6u);  // two shard sounds, two burst sounds, the thrust's two
}

TEST_F(thrust_test, nothing_sized_zero_still_lives_its_time_and_plays_its_sounds)
{
    SpawnBloodSplash(kThrustAt, 0.0f);
    EXPECT_EQ(LiveCount(2), 25u);
    EXPECT_EQ(played.size(), 3u);
    UpdateEffects(0.0);
    UpdateEffects(0.65);
    // Size zero changes neither the number of sprites nor their time.
    EXPECT_EQ(LiveCount(2), 25u);
}

TEST_F(thrust_test, blood_drops_appear_one_by_one_after_the_splat)
{
    SpawnBloodSplash(kThrustAt, 9.0f);
    const auto sprites = LiveParticles(2);
    ASSERT_EQ(sprites.size(), 25u);
    const auto started = std::count_if(sprites.begin(), sprites.end(), [](const CBillboard* p) { return p->Elapsed >= 0.0; });
    // Only the splat has started; the 24 drops are still waiting below zero.
    EXPECT_EQ(started, 1);
    const auto latest = std::min_element(sprites.begin(), sprites.end(),
                                         [](const CBillboard* a, const CBillboard* b) { return a->Elapsed < b->Elapsed; });
    // The smallest Elapsed belongs to the longest wait: drop 23, counted from 0, waits 0.46 s on
    // top of the 0.28 s shared by the drops, 0.74 s in all.
    EXPECT_DOUBLE_EQ((*latest)->Elapsed, -(0.02 * 23 + 0.28));
}

TEST_F(thrust_test, a_rising_column_starts_its_streaks_a_twentieth_of_a_second_apart)
{
    EffectRequest request;
    request.position = kThrustAt;
    request.scale = 6.0f;
    SpawnRisingColumn(request);
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), 22u);
    std::vector<double> delays;
    for (const CBillboard* p : particles) delays.push_back(-p->Elapsed);
    std::sort(delays.begin(), delays.end());
    // Twenty streaks numbered 0 to 19 put the last start at 0.95 s.
    EXPECT_DOUBLE_EQ(delays.back(), 0.05 * 19);
}

}  // namespace
}  // namespace rothmel::test
