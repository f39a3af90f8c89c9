/*
 * Checks the counter that rolls a shown number towards its target. A call to set gives the target
 * and step moves the shown value; their results tell the owner whether the number has to be drawn
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/hud/rolling_counter.h"

namespace rothmel::Interface {
namespace {

TEST(RollingCounter, TheFirstValueShowsAtOnce)
{
    rolling_counter_t counter;
    // There is no earlier value to roll from, so it shows at once although the immediate flag is
    // false.
    EXPECT_TRUE(counter.set(40, false));
    EXPECT_EQ(counter.shown, 40.0);
    EXPECT_FALSE(counter.rolling);
    EXPECT_FALSE(counter.step(1.0 / 30.0));
}

TEST(RollingCounter, ALaterValueRollsAtFifteenTimesTheDistanceToTheThreeQuarters)
{
    rolling_counter_t counter;
    counter.set(0, false);
    EXPECT_FALSE(counter.set(500, false));
    EXPECT_TRUE(counter.rolling);
    EXPECT_TRUE(counter.step(0.01));
    // 500 to the power 0.75 is about 105.7, so the first 0.01 s moves the value by about 15.9. The
    // distance shrinks with each step and the roll slows down.
    EXPECT_NEAR(counter.shown, 15.0 * std::pow(500.0, 0.75) * 0.01, 1e-9);
    for (int i = 0; i < 1000 && counter.rolling; ++i)
        counter.step(0.01);
    EXPECT_EQ(counter.shown, 500.0) << "it snaps within 1";
    EXPECT_FALSE(counter.rolling);
}

TEST(RollingCounter, AnImmediateSetOfTheSameValueRedrawsOnce)
{
    rolling_counter_t counter;
    counter.set(7, false);
    EXPECT_TRUE(counter.set(7, true));
    // Even a step of no time reports the redraw, and reporting it uses it up.
    EXPECT_TRUE(counter.step(0.0));
    EXPECT_FALSE(counter.step(0.0));
}

TEST(RollingCounter, ASmallStepThatKeepsTheIntegerReportsNoChange)
{
    rolling_counter_t counter;
    counter.set(100, false);
    counter.set(102, false);
    // 15 x 2^0.75 x 0.001 is about 0.025. The way back is slightly longer and ends just under 100,
    // which rounds down to 99.
    EXPECT_FALSE(counter.step(0.001)) << "100.025 still shows 100";
    EXPECT_EQ(counter.shown_integer(), 100);
    counter.set(98, false);
    EXPECT_TRUE(counter.step(0.001)) << "99.99 shows 99 going down";
    EXPECT_EQ(counter.shown_integer(), 99);
}

}  // namespace
}  // namespace rothmel::Interface
