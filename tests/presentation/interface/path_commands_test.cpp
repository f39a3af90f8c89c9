/*
 * Drives an actor's movement commands through the battle's back queue and checks where the actor
 * and its body are as time passes. Each test puts units on cells, pushes a node made by the facade
 * and then advances the clock with frame or frames, so the expected places follow from elapsed
 * time over the command's duration. Plain paths move the actor's base position. Warps replace the
 * body as well, and hugs place the hugger's body apart from its actor, which is why those tests
 * also look at the puppet. Warps and hugs already take effect on the push, before the first frame.
 */
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "presentation/interface/hug.h"
#include "presentation/interface/paths.h"

namespace rothmel::Interface::interface_test {
namespace {

using PathCommands = InterfaceFixture;

// Half of the 0.4 seconds puts the actor midway between the cells and at the full height of 4.
TEST_F(PathCommands, StepBackHopsToItsPointLookingWhereItCameFromThenFacesTheGivenAngle)
{
    const auto actor = add_unit(1, 2, 2);
    implement_->back->push(facade_->stepback(1, 1.0f, 2.0f, 1.0f, 4.0f, 0.4));
    frame(0.2);
    EXPECT_NEAR(actor->base_position().y, 4.0f, 1e-4);
    EXPECT_NEAR(actor->base_position().x, (world(2, 2).x + world(1, 2).x) / 2, 1e-4);
    // The hop goes toward -x, so looking back at the start means facing +x. The given angle of 1
    // radian applies only on landing.
    EXPECT_FLOAT_EQ(actor->facing, facing_angle(5.0f, 0.0f));
    frame(0.2);
    EXPECT_EQ(actor->base_position(), world(1, 2));
    EXPECT_FLOAT_EQ(actor->facing, 1.0f);
}

TEST_F(PathCommands, StepOutWaitsAtTheMiddleForItsHoldThenComesBack)
{
    const auto actor = add_unit(1, 2, 2);
    step_params_t params;
    params.x = 2.0f;
    params.z = 2.0f;
    params.angle = 3.14159265f / 2;  // one cell toward +x
    params.out_time = 0.1;
    params.back_time = 0.1;
    params.hold = 0.3;
    driver::node_ptr step = facade_->step(1, params);
    implement_->back->push(step);
    frames(5, 0.04);
    EXPECT_NEAR(actor->base_position().x, world(3, 2).x, 1e-4);  // at the middle, holding
    frames(4, 0.04);
    EXPECT_GT(actor->base_position().x, world(2, 2).x);
    EXPECT_LT(actor->base_position().x, world(3, 2).x);  // on its way back
    frames(3, 0.04);
    EXPECT_TRUE(step->finished);
    EXPECT_EQ(actor->base_position(), world(2, 2));
}

// An explicit middle cell is used here in place of an angle, and the end cell and direction
// replace the return to the start. With no time out and no hold, the first millisecond already
// finds the actor beside the middle.
TEST_F(PathCommands, StepWithoutHoldStartsBackNextToTheMiddleAndItsEndCellMayDiffer)
{
    const auto actor = add_unit(1, 2, 2);
    step_params_t params;
    params.x = 2.0f;
    params.z = 2.0f;
    params.middle = D3DXVECTOR2(4.0f, 2.0f);
    params.end_x = 3;
    params.end_z = 3;
    params.end_direction = 2;
    params.back_time = 0.2;
    implement_->back->push(facade_->step(1, params));
    frame(0.001);
    EXPECT_NEAR(actor->base_position().x, world(4, 2).x, 0.01f);
    // Eleven more frames bring the clock to 0.221 seconds, just past the back time of 0.2.
    frames(11, 0.02);
    EXPECT_EQ(actor->base_position(), world(3, 3));
    EXPECT_FLOAT_EQ(actor->facing, direction_angle(2));
}

// The reach applies to each axis separately, so a diagonal bump of 0.9 goes 0.9 cells in x and in
// z, about 1.27 in all. Directions 8 and -1 leave the actor on its cell, yet the command still
// runs its time and finishes.
TEST_F(PathCommands, ABumpStepsTowardItsDirectionByTheReachLongerOnADiagonalAndNowhereWithoutOne)
{
    struct case_t {
        std::int32_t direction;
        float x;  // the middle, in cells
        float z;
    };
    unit_id_t unit = 10;
    for (const case_t& c : {case_t{2, 2.9f, 2.0f}, case_t{3, 2.9f, 2.9f}, case_t{0, 2.0f, 1.1f}, case_t{8, 2.0f, 2.0f},
                            case_t{-1, 2.0f, 2.0f}}) {
        // A new unit for each case keeps an earlier bump from moving the actor under test.
        const auto actor = add_unit(++unit, 2, 2);
        driver::node_ptr bump = facade_->bump_step(unit, {2, 2}, c.direction, 0.0f, 0.1, 0.3, 0.1, 0.9f);
        implement_->back->push(bump);
        frames(5, 0.04);
        // The conversion takes fractions of a cell, so 2.9 lies nine tenths of the way from cell 2
        // to cell 3.
        const D3DXVECTOR3 middle{implement_->floor.cell_to_world_x(static_cast<double>(c.x)), 0.0f,
                                 implement_->floor.cell_to_world_z(static_cast<double>(c.z))};
        EXPECT_NEAR(actor->base_position().x, middle.x, 1e-3) << c.direction;
        EXPECT_NEAR(actor->base_position().z, middle.z, 1e-3) << c.direction;
        frames(7, 0.04);
        EXPECT_TRUE(bump->finished) << c.direction;
        EXPECT_EQ(actor->base_position(), world(2, 2)) << c.direction;
    }
}

// A pause of 0 must not cost a frame: at 0.3 seconds the actor is exactly half way through the
// second leg, on cell 1, and at 0.4 it is home.
TEST_F(PathCommands, ReciproWithoutAPauseGoesStraightOnToTheSecondLeg)
{
    const auto actor = add_unit(1, 0, 0);
    driver::node_ptr there_and_back = facade_->recipro(1, 2.0f, 0.0f, {0, 0}, 0.2, 0.0, 0.2);
    implement_->back->push(there_and_back);
    frame(0.2);
    EXPECT_EQ(actor->base_position(), world(2, 0));
    frame(0.1);
    EXPECT_NEAR(actor->base_position().x, world(1, 0).x, 1e-4);
    frame(0.1);
    EXPECT_EQ(actor->base_position(), world(0, 0));
    EXPECT_TRUE(there_and_back->finished);
}

// The arc peaks at the given height of 6 after half of the 0.4 seconds, and the landing spot is
// the other actor's base position.
TEST_F(PathCommands, DynamicLandsOnTheOtherActorWhenItHasNoPoint)
{
    const auto actor = add_unit(1, 0, 0);
    const auto other = add_unit(2, 4, 0);
    implement_->back->push(facade_->dynamic(1, 2, 3, 6.0f, 0.4));
    frame(0.2);
    EXPECT_NEAR(actor->base_position().y, 6.0f, 1e-4);
    frame(0.2);
    EXPECT_EQ(actor->base_position(), other->base_position());
}

// The command must not keep the watched object alive itself, or the reset below would never start
// it.
TEST_F(PathCommands, SwapWaitsForItsObjectThenCirclesInWhileFadingIn)
{
    const auto actor = add_unit(1, 3, 3);
    auto watched = std::make_shared<int>(0);
    implement_->back->push(facade_->swap(1, true, 3.0f, 3.0f, 0.4, watched));
    frame(0.2);
    auto& puppet = body(actor);
    // The alpha is only brought up to date by update_modifiers, so it is called before each
    // reading.
    puppet.update_modifiers();
    EXPECT_FLOAT_EQ(puppet.alpha, 1.0f);  // nothing yet while the object lives
    watched.reset();
    frame(0.2);
    puppet.update_modifiers();
    // The fade counts from the release of the object and not from the push: 0.2 of its 0.4 seconds
    // have passed.
    EXPECT_NEAR(puppet.alpha, 0.5f, 1e-5);
    // Half way round the circle of 0.2 cells about the centre below the point.
    EXPECT_NEAR(puppet.base_position.x, world(3, 3).x - 0.2f * kCellSize, 1e-3);
    frame(0.2);
    EXPECT_EQ(puppet.base_position, world(3, 3));
}

TEST_F(PathCommands, SwapOfAUnitWithoutActorMakesNothing)
{
    implement_->back->push(facade_->swap(9, true, 1.0f, 1.0f, 0.4, {}));
    frame(0.1);
    EXPECT_TRUE(implement_->back->engine->is_empty());
}

}  // namespace
}  // namespace rothmel::Interface::interface_test

namespace rothmel::Interface::interface_test {
namespace {

class ActorWarp : public InterfaceFixture {
protected:
    // The destination carries both ends: cell (6, 4) with direction 2 for the way out, and cell
    // (1, 1) with direction 6 for the return.
    std::shared_ptr<warp_t> make_warp(unit_id_t unit)
    {
        auto to = std::make_shared<warp_destination_t>();
        to->return_x = 1;
        to->return_z = 1;
        to->return_direction = 6;
        to->x = 6;
        to->z = 4;
        to->direction = 2;
        return std::make_shared<warp_t>(unit, to);
    }
};

TEST_F(ActorWarp, NewBodyGrowsAtTheDestinationAndTheActorReturnsWhenTheLastUserLetsGo)
{
    const auto actor = add_unit(1, 1, 1);
    // Keeps the replaced body alive so that its shrinking can be read next to the growth of the
    // new one.
    const puppet::puppet_t old_body = actor->puppet;
    const auto warp = make_warp(1);
    auto hold = std::make_shared<int>(0);
    // The actor stands at the destination as soon as the push returns, while its new body starts
    // at width 0 and takes 0.2 seconds to reach full size.
    implement_->back->push(facade_->warp(1, warp, hold));
    EXPECT_EQ(actor->base_position(), world(6, 4));
    EXPECT_FLOAT_EQ(actor->facing, direction_angle(2));
    EXPECT_NE(actor->puppet.runtime, old_body.runtime);
    EXPECT_EQ(body(actor).scale_x, 0.0f);
    frame(0.1);
    EXPECT_NEAR(body(actor).scale_x, 0.5f, 1e-5);
    EXPECT_NEAR(old_body->scale_x, 0.5f, 1e-5);
    frame(0.1);
    EXPECT_FLOAT_EQ(body(actor).scale_x, 1.0f);
    // A second user shares the executor: no second warp.
    const puppet::puppet_t grown = actor->puppet;
    step_params_t params;
    params.x = 6.0f;
    params.z = 4.0f;
    params.back_time = 0.5;
    // Sharing the same warp object is what makes the step a second user of it, not the start of
    // another warp.
    params.warp = warp;
    implement_->back->push(facade_->step(1, params));
    frame(0.05);
    EXPECT_EQ(actor->puppet.runtime, grown.runtime);
    hold.reset();
    frames(3, 0.05);
    EXPECT_EQ(actor->puppet.runtime, grown.runtime);  // the step still holds it
    // This brings the step to 0.6 seconds, past its back time of 0.5. It lets go of the warp as
    // the last user, and the actor returns.
    frames(8, 0.05);
    EXPECT_EQ(actor->base_position(), world(1, 1));
    EXPECT_FLOAT_EQ(actor->facing, direction_angle(6));
}

TEST_F(ActorWarp, WarpOfAnotherUnitOrNoWarpDoesNothing)
{
    const auto actor = add_unit(1, 1, 1);
    add_unit(2, 3, 3);
    // The warp belongs to unit 1 but is pushed for unit 2, so neither moves it.
    implement_->back->push(facade_->warp(2, make_warp(1), nullptr));
    EXPECT_EQ(actor->base_position(), world(1, 1));
    driver::node_ptr none = facade_->warp(1, nullptr, nullptr);
    implement_->back->push(none);
    // A command without a warp is not finished by the push; it takes the next frame to end it.
    EXPECT_FALSE(none->finished);
    frame(0.01);
    EXPECT_TRUE(none->finished);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test

namespace rothmel::Interface::interface_test {
namespace {

using ActorHug = InterfaceFixture;

TEST_F(ActorHug, HeldHugSeatsTheHuggerInTheFirstFrameAndItFollowsTheVictim)
{
    const auto hugger = add_unit(1, 0, 0);
    const auto victim = add_unit(2, 4, 4);
    implement_->back->push(facade_->begin_hug(1, 2, true));
    EXPECT_TRUE(hugger->is_hug_driven());
    frame(0.01);
    // NaN seat extents of the fixture's records: the hugger sits on the victim's spot.
    EXPECT_EQ(body(hugger).base_position.x, victim->position().x);
    victim->set_base_position(world(5, 4));
    frame(0.01);
    EXPECT_EQ(body(hugger).base_position.x, world(5, 4).x);
    // Moving the hugger's actor leaves its body on the victim for as long as the hug drives it.
    hugger->set_base_position(world(1, 1));
    EXPECT_EQ(body(hugger).base_position.x, world(5, 4).x);  // the hug places the body
}

// The jump takes 0.3 seconds, so 0.15 is still on the way and 0.35 is holding. The second end_hug
// comes in the middle of the jump off and must leave that phase running.
TEST_F(ActorHug, JumpOffIsNotRestartedAndAReleaseAtOnceEndsIt)
{
    const auto hugger = add_unit(1, 0, 0);
    add_unit(2, 4, 4);
    implement_->back->push(facade_->begin_hug(1, 2, false));
    implement_->back->push(facade_->begin_hug(1, 2, false));  // the same victim: the first goes on
    // The actor refers to its hug weakly; this strong reference keeps the hug readable after it is
    // done.
    const auto hug = hugger->current_hug.lock();
    frame(0.15);
    EXPECT_EQ(hug->phase, hug_t::kJumpOn);
    frame(0.2);
    EXPECT_EQ(hug->phase, hug_t::kHolding);
    implement_->back->push(facade_->end_hug(1));
    EXPECT_EQ(hug->phase, hug_t::kJumpOff);
    frame(0.1);
    implement_->back->push(facade_->end_hug(1));
    EXPECT_EQ(hug->phase, hug_t::kJumpOff);
    hug->release(true);
    EXPECT_EQ(hug->phase, hug_t::kDone);
    EXPECT_FALSE(hugger->is_hug_driven());
    EXPECT_EQ(body(hugger).base_position, hugger->position());
}

// Scale 2 lifts the seat from 5 to 10, while the sideways distance is 5 * sqrt(2), about 7.07. It
// is measured as a length, so the side the hugger sits on does not matter.
TEST_F(ActorHug, UnsetSecondExtentsOfAScaledVictimFollowFromTheFirst)
{
    const auto hugger = add_unit(1, 0, 0);
    const auto victim = add_unit(2, 4, 4, kWideRecord);
    victim->size_factor = 2.0f;
    victim->apply_scale();
    implement_->back->push(facade_->begin_hug(1, 2, true));
    frame(0.01);
    const D3DXVECTOR3 at = body(hugger).base_position;
    EXPECT_NEAR(at.y, 5.0f * 2.0f, 1e-4);
    EXPECT_NEAR(std::hypot(at.x - victim->position().x, at.z - victim->position().z), 5.0f * std::sqrt(2.0f), 1e-4);
}

// Both units share a cell, so the straight line of the jump is flat at height 0 and the body's
// height is the arc alone.
TEST_F(ActorHug, JumpPeaksThreeUnitsAboveItsLineHalfWay)
{
    const auto hugger = add_unit(1, 0, 0);
    add_unit(2, 0, 0);
    implement_->back->push(facade_->begin_hug(1, 2, false));
    frame(0.15);
    EXPECT_NEAR(body(hugger).base_position.y, 3.0f, 1e-4);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
