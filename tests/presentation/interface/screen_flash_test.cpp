/*
 * Follows timed changes of alpha: full-screen flashes that fade in, hold and fade out, and dimming
 * that lowers a puppet's alpha for a while. Time enters through frame() or alpha_timer_t::step(),
 * and the values come out in a flash's box or a shared level. A puppet shows its new alpha only
 * after update_modifiers().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "presentation/interface/alpha_timer.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/screen_flash.h"
#include "ui/box_widgets.h"

namespace rothmel::Interface::interface_test {
namespace {

class ScreenFlash : public InterfaceFixture {};

TEST_F(ScreenFlash, ThreeFlashesOverlapAndEachEnds)
{
    // Weak pointers keep the test from owning a flash or its box, so expiry shows that the last
    // real owner has let go.
    std::vector<std::weak_ptr<screen_flash_t>> flashes;
    for (int i = 0; i < 3; ++i)
        flashes.push_back(playScreenFlash(*core_, 1, 0.3));
    std::vector<std::weak_ptr<widget::solid_box_t>> boxes;
    for (const auto& flash : flashes)
        boxes.push_back(flash.lock()->box);
    frame(0.05);  // starts the fade-in
    frame(0.05);
    for (const auto& box : boxes)
        EXPECT_DOUBLE_EQ(box.lock()->alpha, 0.5);
    frame(0.05);
    for (const auto& box : boxes) {
        EXPECT_DOUBLE_EQ(box.lock()->alpha, 1.0);
        EXPECT_EQ(box.lock()->order, kScreenFlashDrawOrder);
    }
    frames(2, 0.05);  // the hold of 0.1 s
    // The 0.3 passed at the start is the length of the fade-out, so 0.15 s leaves half the alpha.
    frame(0.15);
    for (const auto& box : boxes)
        EXPECT_NEAR(box.lock()->alpha, 0.5, 1e-9);
    frame(0.15);
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        EXPECT_TRUE(flashes[i].expired());
        EXPECT_TRUE(boxes[i].expired()) << "the box goes with its flash";
    }
}

TEST_F(ScreenFlash, SpeedTwoIsAtOnceAndStoppedTimeWaits)
{
    auto flash = playScreenFlash(*core_, 2, 0.0);
    // The frame carries 0.1 s but is not running, so the state must stay at 0 in spite of the
    // delta.
    frame(0.1, false);
    ASSERT_FALSE(flash.expired());
    EXPECT_EQ(flash.lock()->state, 0);
    frame(0.01);
    EXPECT_TRUE(flash.expired()) << "no fade-in, no hold, no fade-out";
}

TEST(AlphaTimer, DimsHoldsAndComesBack)
{
    auto level = std::make_shared<double>(1.0);
    auto timer = std::make_shared<alpha_timer_t>(level, 0.5, 2.0, 0.5, 0.5);
    // The 2 s include both fades: 0.5 s down, 1 s held and 0.5 s back. Steps of 0.25 s are exact
    // in binary, so the sums land right on the borders.
    const double expected[] = {0.75, 0.5, 0.5, 0.5, 0.5, 0.5, 0.75, 1.0};
    for (double value : expected) {
        timer->step(0.25);
        EXPECT_DOUBLE_EQ(*level, value) << timer->t;
    }
    timer->step(0.25);
    EXPECT_EQ(level.use_count(), 1) << "the modifier is released at the end";
}

TEST(AlphaTimer, ClampedLerpTakesTheEndForAZeroLength)
{
    EXPECT_DOUBLE_EQ(clamped_lerp(1.0, 0.5, 0.0, 0.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(clamped_lerp(1.0, 0.5, 0.0, 1.0, 3.0), 0.5);
    // Time 0 lies before the start at 1, so the first value holds.
    EXPECT_DOUBLE_EQ(clamped_lerp(0.5, 1.0, 1.0, 2.0, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(clamped_lerp(0.7, 0.7, 0.0, 1.0, 0.5), 0.7);
}

TEST_F(ScreenFlash, TimeAlphaDimsTheActorsPuppet)
{
    auto actor = add_unit(1, 3, 3);
    actor->time_alpha(0.5, 1.0, 0.0, 0.0);
    frame(0.1);
    actor->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(actor->puppet->alpha, 0.5f);
    frames(12, 0.1);
    actor->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(actor->puppet->alpha, 1.0f);
}

TEST_F(ScreenFlash, TimeAlphaCommandDimsWhenItsChainReachesIt)
{
    auto actor = add_unit(1, 3, 3);
    bool passed_missing = false;
    driver::node_ptr wait = facade_->wait_time(0.25);
    // Both dimming commands hang on the same wait.
    wait->push(facade_->time_alpha(1, 0.5, 1.0, 0.0, 0.0));
    wait->push(facade_->time_alpha(9, 0.5, 1.0, 0.0, 0.0))->push(facade_->call([&] { passed_missing = true; }));
    implement_->back->push(wait);
    frame(0.125);
    actor->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(actor->puppet->alpha, 1.0f) << "not before the chain reaches it";
    frames(3, 0.125);
    actor->puppet->update_modifiers();
    EXPECT_FLOAT_EQ(actor->puppet->alpha, 0.5f);
    EXPECT_TRUE(passed_missing) << "a unit without an actor passes on";
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
