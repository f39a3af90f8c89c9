/*
 * Checks aura rings, ground flames and ball rain by their particles, step counts and registration.
 * Rings and rain are inspected right after the spawn, since their colours, positions and delays
 * are already set. Ground flames that must outlive their own end go through OwnFlame, which leaves
 * deletion to the test; flames that are only asked for their step data live on the stack and get
 * no frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/classes/ground_flame.h"
#include "effects/framework/effect_request.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/ball_rain.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using flame_aura_test = element_effect_test;

const D3DXVECTOR3 kFlameAt(0.0f, 0.0f, 30.0f);

// The step count travels as a float in param1, so fractions, NaN and huge values can reach the
// flame.
EffectRequest FlameRequest(float steps)
{
    EffectRequest request;
    request.position = kFlameAt;
    request.angle = 2.0f;
    request.scale = 1.0f;
    request.param1 = steps;
    return request;
}

// Owned the way a field object owns it: registered, kept after its end, deleted by the owner.
efEffect::CGroundFlame* OwnFlame(const EffectRequest& request, bool large)
{
    auto* flame = new efEffect::CGroundFlame(request, 0xC8C85032u, large);
    // Set before registering, so that the table does not delete the flame when it ends. The tests
    // can then still read StepsDone and Registered, and must delete the flame themselves.
    flame->Flags |= kTaskKeepAfterFinish;
    flame->RegisterTask(kRegisterSlot);
    return flame;
}

TEST_F(flame_aura_test, aura_rings_register_ten_particles_of_one_second_on_their_circle)
{
    const struct {
        void (*spawn)(const D3DXVECTOR3&, float, float);
        std::uint32_t colour;
    } rings[] = {{SpawnRedAuraRing, 0x3CC85032u}, {SpawnAuraMotes, 0x500000FFu}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.colour);
        ::ClearTasks();
        ring.spawn(kFlameAt, 3.0f, 1.0f);
        const auto particles = LiveParticles(5);
        ASSERT_EQ(particles.size(), 10u);
        for (const CBillboard* particle : particles) {
            EXPECT_EQ(particle->Lifetime, 1.0);
            EXPECT_EQ(particle->StartDesc.colour, ring.colour);
            // A length of 3 with no height puts the particle on a flat circle around the centre.
            const D3DXVECTOR3 offset = particle->StartDesc.position - kFlameAt;
            EXPECT_NEAR(D3DXVec3Length(&offset), 3.0f, 1e-4f);
            EXPECT_EQ(offset.y, 0.0f);
        }
    }
}

TEST_F(flame_aura_test, pulse_indexes_outside_the_table_take_its_first_entry_and_element_twelve_is_dark)
{
    // Covers an index below the table, one just past it and one far past it; each must take the
    // first entry, whose colour is 0.
    for (const std::int32_t index : {-1, 8, 1 << 30}) {
        ::ClearTasks();
        SpawnPulseAuraRing(kFlameAt, index, 3.0f, 1.0f);
        const auto particles = LiveParticles(5);
        ASSERT_EQ(particles.size(), 10u) << index;
        EXPECT_EQ(particles[0]->StartDesc.colour, 0u);
    }
    ::ClearTasks();
    SpawnElementAuraRing(kFlameAt, 12, 3.0f, 1.0f);
    ASSERT_EQ(LiveCount(2), 10u);
    EXPECT_EQ(LiveParticles(2)[0]->StartDesc.colour, 0x3C000000u);
    // Needs no clear in between, because the two rings are read from different lists: element 12
    // from list 2, element 8 from list 5.
    SpawnElementAuraRing(kFlameAt, 8, 3.0f, 1.0f);
    EXPECT_EQ(LiveParticles(5)[0]->StartDesc.colour, 0x32FFFFFFu);
}

TEST_F(flame_aura_test, a_ground_flame_of_zero_steps_ends_after_its_first_update)
{
    efEffect::CGroundFlame* flame = OwnFlame(FlameRequest(0.0f), false);
    UpdateEffects(0.0);
    EXPECT_FALSE(flame->Registered());
    EXPECT_EQ(flame->StepsDone(), 0u);
    delete flame;
}

TEST_F(flame_aura_test, step_counts_from_requests_convert_saturating_to_at_most_sixty_four)
{
    const struct {
        float value;
        std::int32_t steps;
    } rows[] = {{3.9f, 3}, {-3.0f, -3}, {NAN, 0}, {INFINITY, 64}, {-1e30f, -64}, {64.5f, 64}, {1e9f, 64}};
    for (const auto& row : rows) EXPECT_EQ(FlameStepsFromFloat(row.value), row.steps) << row.value;
    efEffect::CGroundFlame flame(FlameRequest(1e30f), 0xC8C85032u, false);
    EXPECT_EQ(flame.StepCount(), 64u);
}

TEST_F(flame_aura_test, a_negative_step_count_runs_the_row_the_other_way)
{
    efEffect::CGroundFlame forward(FlameRequest(3.0f), 0xC8C85032u, false);
    efEffect::CGroundFlame backward(FlameRequest(-3.0f), 0xC8C85032u, false);
    // The sign moves into the step length and the count keeps the magnitude: -3 gives three steps
    // of negated length.
    EXPECT_EQ(backward.StepCount(), 3u);
    EXPECT_EQ(backward.StepLength(), -forward.StepLength());
}

TEST_F(flame_aura_test, a_long_frame_lights_every_due_step_at_once_and_the_large_form_closes_with_a_sound)
{
    efEffect::CGroundFlame* flame = OwnFlame(FlameRequest(3.0f), true);
    UpdateEffects(0.0);
    // The counts fit steps due at 0.1, 0.2 and 0.3 s: two have passed at 0.25 s, and the third
    // falls in the next frame.
    UpdateEffects(0.25);
    EXPECT_EQ(flame->StepsDone(), 2u);
    EXPECT_EQ(played.size(), 1u);  // one name sounds once per frame
    UpdateEffects(0.5);
    EXPECT_EQ(flame->StepsDone(), 3u);
    EXPECT_EQ(played.size(), 3u);  // the last step's and the closing sound
    std::vector<BoundsRect> bounds;
    // One rectangle per lit step.
    flame->CollectBounds(&bounds);
    EXPECT_EQ(bounds.size(), 3u);
    RunFrames(0.5);
    EXPECT_FALSE(flame->Registered());  // (3 - 1) * 0.1 + 0.8 = 1.0 s
    delete flame;
}

TEST_F(flame_aura_test, an_owner_that_drops_a_running_flame_deletes_it_with_its_bounds)
{
    efEffect::CGroundFlame* flame = OwnFlame(FlameRequest(5.0f), false);
    UpdateEffects(0.0);
    UpdateEffects(0.15);
    ASSERT_TRUE(flame->Registered());
    delete flame;  // leaves the table; the sanitizer sees nothing leak
    // A table that still held the deleted flame would touch freed memory in this frame.
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CGroundFlame>().empty());
}

TEST_F(flame_aura_test, a_ball_rain_starts_after_its_delay_and_its_last_ball_0_29_s_later)
{
    SpawnBallRain(kFlameAt, 2.0f, 0xC8FFFFFFu, 5, 0.5);
    const auto balls = LiveParticles(5);
    ASSERT_EQ(balls.size(), 30u);
    EXPECT_DOUBLE_EQ(balls.front()->Elapsed, -0.5);
    // Thirty balls leave 29 gaps, so 0.29 s fits 0.01 s per ball. Front and back stand for the
    // first and last ball, which relies on the list keeping spawn order.
    EXPECT_DOUBLE_EQ(balls.back()->Elapsed, -(0.5 + 0.29));
    // The given colour keeps its RGB, while its alpha C8 is replaced by 78.
    EXPECT_EQ(balls.front()->StartDesc.colour, 0x78FFFFFFu);
    EXPECT_TRUE(balls.front()->DepthTest);
}

}  // namespace
}  // namespace rothmel::test
