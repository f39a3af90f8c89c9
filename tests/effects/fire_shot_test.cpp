/*
 * Checks the flight of fire shots: straight dives to the ground, lobbed arcs, ground flames left
 * by a shot and the billows trailed behind a ball. Most tests register a shot through OwnShot,
 * step time with UpdateEffects and RunFrames, then read its target, head and registration before
 * deleting it. Flight time and target are worked out on construction, so they can be read before
 * the first update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/classes/fire_shot.h"
#include "effects/classes/ground_flame.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using fire_shot_test = element_effect_test;

// Registered and kept after its end, as its owner would; deleted by the test.
template <class Shot>
Shot* OwnShot(Shot* shot)
{
    // Tests call Registered() after a shot has finished and then delete it themselves, so it has
    // to outlive its end. The flag is set before registration, so the task is not registered
    // without it.
    shot->Flags |= kTaskKeepAfterFinish;
    shot->RegisterTask(kRegisterSlot);
    return shot;
}

TEST_F(fire_shot_test, a_fire_ball_dives_to_the_ground_in_0_7071_s)
{
    auto* ball = OwnShot(new efEffect::CFireBall(D3DXVECTOR3(0.0f, 10.0f, 0.0f), 0xC8C85032u, -1.0f, 0.0, 1.0f, 1.0f));
    // The path in x and y is 10 * sqrt(2), about 14.14 units, which over 0.7071 s makes 20 units a
    // second. The shift of the target to z = -1 is not counted in that length.
    EXPECT_NEAR(ball->FlightTime, 0.70710678, 1e-5);
    EXPECT_NEAR(ball->Target.x, 10.0f, 1e-4f);
    EXPECT_EQ(ball->Target.y, 0.0f);
    EXPECT_EQ(ball->Target.z, -1.0f);
    UpdateEffects(0.0);
    // 0.70 s is just short of the landing at 0.7071 s, and the next frame, at 0.75 s, is past it.
    RunFrames(0.7, 0.05);
    EXPECT_TRUE(ball->Registered());
    UpdateEffects(0.05);
    EXPECT_FALSE(ball->Registered());
    delete ball;
}

TEST_F(fire_shot_test, a_mirrored_dive_ends_on_the_other_side)
{
    efEffect::CFireBreath2 right(D3DXVECTOR3(0.0f, 10.0f, 0.0f), 0xC8969632u, 0.25f, 0.0, 1.0f, 1.0f);
    efEffect::CFireBreath2 left(D3DXVECTOR3(0.0f, 10.0f, 0.0f), 0xC8969632u, 0.25f, 0.0, -1.0f, 1.0f);
    EXPECT_NEAR(right.Target.x, 10.0f, 1e-4f);
    EXPECT_NEAR(left.Target.x, -10.0f, 1e-4f);
}

TEST_F(fire_shot_test, a_flight_without_a_positive_finite_time_ends_at_once_showing_nothing)
{
    // In order: climbing away from the ground, starting below it, starting on it, flying level, a
    // NaN height and no direction at all. Dividing height by falling speed would give a negative,
    // zero, infinite or NaN time.
    const struct {
        D3DXVECTOR3 start;
        float x, y;
    } rows[] = {{{0.0f, 10.0f, 0.0f}, 1.0f, 1.0f}, {{0.0f, -5.0f, 0.0f}, 1.0f, -1.0f}, {{0.0f, 0.0f, 0.0f}, 1.0f, -1.0f},
                {{0.0f, 10.0f, 0.0f}, 1.0f, 0.0f}, {{0.0f, NAN, 0.0f}, 1.0f, -1.0f}, {{0.0f, 10.0f, 0.0f}, 0.0f, 0.0f}};
    for (const auto& row : rows) {
        ::ClearTasks();
        auto* ball = OwnShot(new efEffect::CFireBall(row.start, 0xC8C85032u, row.y, 0.0, row.x, 1.0f));
        // Counted before any update, since the constructor itself must not create particles for
        // such a flight.
        EXPECT_EQ(LiveCount(5), 0u);
        UpdateEffects(0.0);
        EXPECT_FALSE(ball->Registered());
        delete ball;
    }
    EXPECT_TRUE(played.empty());
}

TEST_F(fire_shot_test, a_lobbed_shot_peaks_ten_above_the_middle_at_half_time_and_lands_five_ahead)
{
    EffectRequest request;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.angle = 1.0f;
    request.scale = 1.0f;
    // For a lobbed shot param1 is the distance ahead and param2 the height of the peak, so at half
    // time the head is at x = 2.5 and y = 10.
    request.param1 = 5.0f;
    request.param2 = 10.0f;
    efEffect::CFireShoot* shot = OwnShot(LaunchFireShoot(request, 0xC86464C8u, true, false));
    EXPECT_EQ(LiveCount(5), 9u);  // eight muzzle billows and the ball
    EXPECT_DOUBLE_EQ(shot->FlightTime, 1.0);
    EXPECT_NEAR(shot->Target.x, 5.0f, 1e-4f);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    EXPECT_NEAR(shot->Head->Position.y, 10.0f, 1e-4f);
    EXPECT_NEAR(shot->Head->Position.x, 2.5f, 1e-4f);
    delete shot;
}

TEST_F(fire_shot_test, ground_flames_of_a_shot_burn_after_the_landing_and_die_with_an_early_owner)
{
    EffectRequest request;
    request.position = D3DXVECTOR3(0.0f, 5.0f, 30.0f);
    request.angle = -1.0f;
    request.scale = 2.0f;
    request.param2 = 0.5f;
    efEffect::CFireShoot* shot = OwnShot(LaunchFireShoot(request, 0xC8643296u, false, true));
    ASSERT_EQ(shot->GroundFlames.size(), 2u);
    // The flames wait 0.4 s, so after the 0.6 s below they have burned for about 0.2 s and keep
    // the shot registered.
    EXPECT_NEAR(shot->GroundFlames[0]->Elapsed, -0.4, 1e-6);
    UpdateEffects(0.0);
    RunFrames(0.6, 0.05);
    EXPECT_TRUE(shot->Registered());
    std::vector<BoundsRect> bounds;
    shot->CollectBounds(&bounds);
    EXPECT_FALSE(bounds.empty());
    delete shot;  // its running ground flames go with it
}

TEST_F(fire_shot_test, a_frame_of_a_tenth_trails_four_billows_and_a_masked_frame_none)
{
    auto* ball = OwnShot(new efEffect::CRotateFireBall(D3DXVECTOR3(0.0f, 0.0f, 30.0f), 0.25f, 0.0, 1.0f));
    const auto billows = [] {
        std::size_t n = 0;
        // Billows are told apart from the other particles in this list by their lifetime of 0.4 s,
        // which also outlasts both frames of the test.
        for (const CBillboard* particle : LiveParticles(5)) n += particle->Lifetime == 0.4 ? 1 : 0;
        return n;
    };
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    // Four in 0.1 s means one billow every 0.025 s.
    EXPECT_EQ(billows(), 4u);
    const D3DXVECTOR3 where = ball->Head->Position;
    {
        // The guard lives for this block, so the mask applies to a single frame. The ball must
        // neither trail nor move in it.
        const restore_effect_update_mask masked(2);
        UpdateEffects(0.1);
    }
    EXPECT_EQ(billows(), 4u);
    EXPECT_EQ(ball->Head->Position, where);
    delete ball;
}

}  // namespace
}  // namespace rothmel::test
