/*
 * Checks the easing curves behind the status rings as plain functions, then the ring spawners
 * through the particles on layer 5. Positions are read after stepping time to a point where the
 * curve's value is known. Sounds come in two forms, those played at once and those waiting as
 * CSoundEffect tasks, and both are counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/framework/particle_kinds.h"
#include "effects/spawners/status_rings.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using status_rings_test = element_effect_test;

const D3DXVECTOR3 kRingsAt(0.0f, 0.0f, 30.0f);

TEST(status_ring_easing, each_curve_passes_its_corners_without_a_jump)
{
    struct row_t {
        EaseFunction ease;
        double t;
        float value;
    };
    // The rows sit on the corners of the curves and at points between them. EaseHoldThenFall is
    // halfway down at 0.4, and EaseHopThenRise at 0.7 gives the sine of 45 degrees, 0.7071.
    const std::vector<row_t> rows = {
        {EaseHoldThenFall, 0.0, 1.0f},   {EaseHoldThenFall, 0.2, 1.0f},   {EaseHoldThenFall, 0.4, 0.5f},
        {EaseHoldThenFall, 0.6, 0.0f},   {EaseHoldThenFall, 1.0, 0.0f},   {EaseWaitThenRise65, 0.65, 0.0f},
        {EaseWaitThenRise65, 1.0, 1.0f}, {EaseWaitThenRise30, 0.3, 0.0f}, {EaseWaitThenRise30, 1.0, 1.0f},
        {EaseHopThenRise, 0.2, 0.0f},    {EaseHopThenRise, 0.4, 1.0f},    {EaseHopThenRise, 0.6, 0.0f},
        {EaseHopThenRise, 0.7, 0.70710677f}, {EaseHopThenRise, 0.8, 1.0f}, {EaseHopThenRise, 1.0, 1.0f},
    };
    for (const row_t& row : rows) {
        EXPECT_NEAR(row.ease(row.t), row.value, 1e-5f) << row.t;
        // Looks just to the left of the same point, where a jump between two pieces of the curve
        // would show. At 0 the argument is slightly negative and must still give the first value.
        EXPECT_NEAR(row.ease(row.t - 1e-7), row.value, 1e-5f) << row.t;
    }
}

TEST_F(status_rings_test, spiral_rings_stand_a_third_of_a_turn_apart_at_twice_the_size_then_meet)
{
    SpawnSpiralRings(kRingsAt, 2.0f);
    const auto rings = LiveParticles(5);
    ASSERT_EQ(rings.size(), 3u);
    UpdateEffects(0.0);
    UpdateEffects(0.2);
    for (std::size_t j = 0; j < rings.size(); ++j) {
        const D3DXVECTOR3 off = rings[j]->Position - rings[j]->StartDesc.position;
        // The rings orbit at twice the size, 2 * 2 = 4, measured in the x-z plane because each one
        // also stands 0.5 higher than the one before.
        EXPECT_NEAR(std::hypot(off.x, off.z), 4.0f, 1e-4f) << j;
        EXPECT_NEAR(rings[j]->StartDesc.position.y, kRingsAt.y + 0.5f * static_cast<float>(j), 1e-6f);
    }
    // Ring 1 is a third of a turn along, 2.0943952 radians, so its x offset is 4 * 0.866, about
    // 3.46.
    EXPECT_NEAR(rings[1]->Position.x - kRingsAt.x, 4.0f * std::sin(2.0943952f), 1e-3f);
    UpdateEffects(1.0);  // 1.2 s: past 0.6 of two seconds
    for (CBillboard* ring : rings) EXPECT_NEAR(ring->Position.x, kRingsAt.x, 1e-5f);
}

TEST_F(status_rings_test, rings_of_size_zero_are_empty_and_still_sound)
{
    // A spawner with its expected number of rings, sounds played at once and sounds still queued.
    struct row_t {
        void (*spawn)(const D3DXVECTOR3&, float);
        std::size_t rings;
        std::size_t now;
        std::size_t later;
    };
    for (const row_t& row : {row_t{SpawnSpiralRings, 3u, 1u, 4u}, row_t{SpawnShrinkingRings, 6u, 1u, 1u},
                             row_t{SpawnPulsingRings, 6u, 1u, 2u}}) {
        ::ClearTasks();
        // A sound played a moment ago is not started again, so the memory of recent sounds has to
        // be cleared or a later row could come out silent.
        ClearRecentSounds();
        played.clear();
        row.spawn(kRingsAt, 0.0f);
        const auto rings = LiveParticles(5);
        ASSERT_EQ(rings.size(), row.rings);
        EXPECT_EQ(played.size(), row.now);
        EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), row.later);
        // Half a second in, a ring of size zero must still have no extent and sit at the centre,
        // so scaling by zero leaves no stray offset.
        UpdateEffects(0.0);
        UpdateEffects(0.5);
        for (CBillboard* ring : rings) {
            EXPECT_FLOAT_EQ(ring->Size[0], 0.0f);
            EXPECT_FLOAT_EQ(ring->Position.x, kRingsAt.x);
        }
    }
}

}  // namespace
}  // namespace rothmel::test
