/*
 * Checks the bobbing of floating actors by comparing an actor's position with its base position. A
 * floating_t belongs to its actor and counts its own time t, and the lift follows 1 - cos(t) +
 * 0.1. Frames advance t only while time runs and the actor is not stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "presentation/interface/floating.h"
#include "presentation/interface/interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

class Floating : public InterfaceFixture {
protected:
    float floating_lift(const std::shared_ptr<actor_t>& actor) const
    {
        return actor->position().y - actor->base_position().y;
    }
};

TEST_F(Floating, ARecordThatFloatsBobsFromATenthUpToTwoAndATenth)
{
    const auto actor = add_unit(1, 2, 2, kFloatingRecord);
    ASSERT_TRUE(actor->floating);
    EXPECT_FALSE(add_unit(2, 3, 3)->floating);
    // At a quarter of the period the cosine is 0, which gives 1.1. At half it is -1, which gives
    // 2.1, and after the full period the lift is back at 0.1.
    frame(std::numbers::pi / 2);
    EXPECT_NEAR(floating_lift(actor), 1.1f, 1e-5);
    frame(std::numbers::pi / 2);
    EXPECT_NEAR(floating_lift(actor), 2.1f, 1e-5);
    EXPECT_NEAR(body(actor).base_position.y, actor->position().y, 1e-6) << "the puppet goes with it";
    frame(std::numbers::pi);
    EXPECT_NEAR(floating_lift(actor), 0.1f, 1e-5);
}

TEST_F(Floating, HoldsStillWhileTimeStandsOrTheActorIsStopped)
{
    const auto actor = add_unit(1, 2, 2, kFloatingRecord);
    frame(1.0);
    const float lift = floating_lift(actor);
    frame(1.0, false);
    EXPECT_FLOAT_EQ(floating_lift(actor), lift);
    auto stop = std::make_shared<int>(0);
    actor->take_along(stop, true);
    frame(1.0);
    EXPECT_FLOAT_EQ(floating_lift(actor), lift);
    stop.reset();
    frame(1.0);
    // Only the first and the last frame counted, so t is 2.0 and not 4.0.
    EXPECT_NEAR(floating_lift(actor), 1.0f - std::cos(2.0f) + 0.1f, 1e-5);
}

TEST_F(Floating, SwitchingOnStartsAfreshAndOffLetsItGo)
{
    const auto actor = add_unit(1, 2, 2);
    actor->set_floating(true);
    frame(1.0);
    // A weak reference, so that the test does not itself keep the replaced object alive.
    std::weak_ptr<actor_t::floating_t> first = actor->floating;
    actor->set_floating(true);
    EXPECT_TRUE(first.expired()) << "the new one replaces the old";
    EXPECT_DOUBLE_EQ(actor->floating->t, 0.0);
    std::weak_ptr<actor_t::floating_t> second = actor->floating;
    actor->set_floating(false);
    EXPECT_TRUE(second.expired());
    const float lift = floating_lift(actor);
    frame(1.0);
    EXPECT_FLOAT_EQ(floating_lift(actor), lift) << "no more bobbing";
}

TEST_F(Floating, AGoneActorEndsNothingAndCrashesNothing)
{
    auto actor = add_unit(1, 2, 2, kFloatingRecord);
    const std::shared_ptr<actor_t::floating_t> kept = actor->floating;
    implement_->erase_actor(1);
    // The test's own reference has to go as well, or the actor would live on and the step would
    // move it.
    actor.reset();
    kept->step(0.5);
    EXPECT_DOUBLE_EQ(kept->t, 0.0);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
