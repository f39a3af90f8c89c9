/*
 * Drives a value_animator_t by hand: set gives it a target, advance moves the shown value by a
 * time step, and animating tells whether it is still on its way. Passing true to set jumps
 * straight to the target. rolling_step, which gives the size of one move, is also checked alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/interface/value_animator.h"

namespace rothmel::Interface {
namespace {

TEST(ValueAnimator, FirstSetReplacesTheValueAndLaterSetsRoll)
{
    value_animator_t animator;
    // NaN stands for "nothing set yet", which is why the next set jumps to 100 although its flag
    // is false.
    EXPECT_TRUE(std::isnan(animator.value));
    EXPECT_TRUE(animator.set(100, false));
    EXPECT_EQ(animator.value, 100.0);
    EXPECT_FALSE(animator.animating);
    // Returns false because the shown value is still 100; just the target has changed.
    EXPECT_FALSE(animator.set(20, false));
    EXPECT_EQ(animator.value, 100.0);
    EXPECT_TRUE(animator.animating);
    EXPECT_TRUE(animator.set(50, true));
    EXPECT_EQ(animator.value, 50.0);
    EXPECT_FALSE(animator.animating);
}

TEST(ValueAnimator, FirstFrameOfAHundredToTwentyMovesAboutSixPointSeven)
{
    value_animator_t animator;
    animator.set(100, true);
    animator.set(20, false);
    EXPECT_TRUE(animator.advance(1.0 / 60.0));
    // 80^0.75 is about 26.75, times 15 is about 401 per second, so one 60th moves about 6.69.
    const double expected = 100.0 - 15.0 * std::pow(80.0, 0.75) / 60.0;
    EXPECT_NEAR(animator.value, expected, 1e-9);
    EXPECT_NEAR(100.0 - animator.value, 6.7, 0.05);
}

TEST(ValueAnimator, SnapsWithinOneAndStops)
{
    value_animator_t animator;
    animator.set(0, true);
    animator.set(10, false);
    int frames = 0;
    // The cap of 1000 frames makes an animator that never settles fail the test instead of hanging
    // it.
    while (animator.animating && frames < 1000) {
        animator.advance(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(animator.value, 10.0);
    EXPECT_LT(frames, 1000);
    EXPECT_FALSE(animator.advance(1.0 / 60.0));
}

TEST(ValueAnimator, ReportsOnlyIntegerPartChanges)
{
    value_animator_t animator;
    animator.set(0, true);
    animator.set(2, false);
    // 15 x 2^0.75 x 0.01 is about 0.25: the integer part stays 0.
    EXPECT_FALSE(animator.advance(0.01));
    EXPECT_GT(animator.value, 0.0);
}

TEST(ValueAnimator, RollingStepNeverOvershoots)
{
    // Unlimited, ten seconds would move about 4012, so the step is held to the remaining distance
    // of 80.
    EXPECT_DOUBLE_EQ(rolling_step(80.0, 10.0), 80.0);
    EXPECT_DOUBLE_EQ(rolling_step(-80.0, 10.0), -80.0);
    // The power is taken of the magnitude and the sign put back, since a negative base with a
    // fractional exponent gives NaN.
    EXPECT_NEAR(rolling_step(-80.0, 1.0 / 60.0), -15.0 * std::pow(80.0, 0.75) / 60.0, 1e-12);
    EXPECT_EQ(rolling_step(0.0, 1.0), 0.0);
}

}  // namespace
}  // namespace rothmel::Interface
