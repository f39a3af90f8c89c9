/*
 * Drives an actor's opacity through hide and show requests and checks which request decides and
 * how fast the opacity gets there. A request lives as long as its owner object, so the tests end
 * one by resetting a shared pointer and then running frames. The fader is made on demand, holds
 * the requests and the alpha modifier, and goes away again once the actor is back at full opacity.
 */
#include <gtest/gtest.h>

#include "interface_fixture.h"
#include "presentation/interface/fader.h"

namespace rothmel::Interface::interface_test {
namespace {

class ActorFader : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        actor_ = add_unit(1, 0, 0);
    }
    // No fader means nothing dims the actor, so that counts as 1.0.
    double opacity() const { return actor_->fader ? *actor_->fader->alpha_modifier : 1.0; }

    std::shared_ptr<actor_t> actor_;
};

TEST_F(ActorFader, HideFadesOverItsTimeOfRunningFramesOnly)
{
    auto owner = std::make_shared<int>(0);
    actor_->request_hide(owner, fade_timing_t::duration(0.5), fade_timing_t::unset(), 0, 0.0);
    frame(0.25);
    // A frame in which time stands must not count. Otherwise 0.45 of the 0.5 seconds would be over
    // and the opacity would be 0.1.
    frame(0.2, false);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    frame(0.25);
    EXPECT_EQ(opacity(), 0.0);
    EXPECT_TRUE(facade_->is_actor_hidden(1));
}

TEST_F(ActorFader, InstantTimingsApplyInTheSameCall)
{
    for (const fade_timing_t timing : {fade_timing_t::instant(), fade_timing_t::duration(0.0)}) {
        auto owner = std::make_shared<int>(0);
        actor_->request_hide(owner, timing, fade_timing_t::instant(), 0, 0.25);
        EXPECT_EQ(opacity(), 0.25);
        owner.reset();
        // The first frame brings the opacity back, the second drops the fader.
        frame(0.01);
        frame(0.01);
        EXPECT_FALSE(actor_->fader);
    }
}

TEST_F(ActorFader, DefaultTimeDependsOnThePriority)
{
    struct case_t {
        std::int32_t priority;
        double seconds;
    };
    for (const case_t c : {case_t{-1, 0.25}, case_t{0, 0.15}}) {
        auto owner = std::make_shared<int>(0);
        // A timing that is not set takes its length from the priority: 0.25 seconds at -1 and 0.15
        // at 0. Half of that time therefore leaves the opacity at 0.5.
        actor_->request_hide(owner, fade_timing_t{0.0, false, 0}, fade_timing_t::instant(), c.priority, 0.0);
        frame(c.seconds / 2);
        EXPECT_NEAR(opacity(), 0.5, 1e-9) << c.priority;
        owner.reset();
        frames(2, 0.01);
        EXPECT_FALSE(actor_->fader);
    }
}

TEST_F(ActorFader, SmallerPriorityDecidesAndTheNextTakesOverWhenItGoes)
{
    auto low = std::make_shared<int>(0), high = std::make_shared<int>(0);
    actor_->request_hide(high, fade_timing_t::instant(), fade_timing_t::unset(), 5, 0.6);
    // The request with priority 3 wins over the one with 5, although it came later.
    actor_->request_hide(low, fade_timing_t::instant(), fade_timing_t::unset(), 3, 0.2);
    EXPECT_EQ(opacity(), 0.2);
    low.reset();
    frame(0.01);
    EXPECT_EQ(opacity(), 0.6);
}

TEST_F(ActorFader, ShowInFrontKeepsTheActorOpaque)
{
    auto show = std::make_shared<int>(0), hide = std::make_shared<int>(0);
    actor_->request_hide(hide, fade_timing_t::instant(), fade_timing_t::unset(), 1, 0.0);
    actor_->request_show(show, fade_timing_t::duration(0.2), fade_timing_t::unset(), 0);
    // The deciding request answers this at once, while the opacity itself is still 0 and needs 0.2
    // seconds to come back.
    EXPECT_FALSE(facade_->is_actor_hidden(1));
    frame(0.1);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    frame(0.1);
    EXPECT_EQ(opacity(), 1.0);
}

TEST_F(ActorFader, TargetsAreClampedAndExpiredOwnersIgnored)
{
    struct case_t {
        double target;
        double stored;
    };
    for (const case_t c : {case_t{1.7, 1.0}, case_t{-0.2, 0.0}, case_t{std::nan(""), 0.0}}) {
        auto owner = std::make_shared<int>(0);
        actor_->request_hide(owner, fade_timing_t::instant(), fade_timing_t::instant(), 0, c.target);
        EXPECT_EQ(actor_->fader->requests.front().target, c.stored);
        owner.reset();
        // Two frames let the fader go, so that the front request of the next round is the new one.
        frames(2, 0.01);
    }
    std::weak_ptr<int> gone;
    actor_->request_hide(gone, fade_timing_t::instant(), fade_timing_t::instant(), 0, 0.0);
    EXPECT_FALSE(actor_->fader);
}

TEST_F(ActorFader, LastOwnerGoneFadesBackWithItsTimingThenTheFaderGoes)
{
    auto owner = std::make_shared<int>(0);
    actor_->request_hide(owner, fade_timing_t::instant(), fade_timing_t::duration(0.4), 0, 0.0);
    frame(0.01);
    owner.reset();
    EXPECT_FALSE(facade_->is_actor_hidden(1));
    frame(0.2);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    frame(0.2);
    // The fader outlives the frame in which it reaches 1.0 and goes in the one after.
    ASSERT_TRUE(actor_->fader);
    EXPECT_EQ(opacity(), 1.0);
    frame(0.01);
    EXPECT_FALSE(actor_->fader);
    // The body works its alpha out from the modifiers it still has, so this shows that the fader
    // left none behind.
    body(actor_).update_modifiers();
    EXPECT_FLOAT_EQ(body(actor_).alpha, 1.0f);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
