// The blink state machine on exact binary times, its seeded interval draws, and breathing's
// fade-in of the breath parameter.
#include <gtest/gtest.h>

#include "rig2d/app/model_animators.h"
#include "rig2d/app/rig2d_context.h"

namespace {

using namespace Rig2D::Facet::App;

// One expected sample: the state and the returned value after one more step of the clock.
struct BlinkStep {
    std::int32_t state;
    float value;
};

// Every duration is a multiple of the 0.0625 s step and a binary fraction, so the clock adds up
// without rounding and each state change falls exactly on a step. Closing lasts two steps and
// gives 1 and 0.5 before the closed state gives 0; opening runs the same way back.
TEST(EyeBlinkEx, WalksThroughItsStatesWithTheirTimes)
{
    EyeBlinkEx blink;
    // An interval of 0.5 s puts the next blink at the current time.
    blink.intervalSeconds = 0.5f;
    blink.closeSeconds = 0.125f;
    blink.shutSeconds = 0.0625f;
    blink.openSeconds = 0.125f;
    const BlinkStep expected[] = {
        {EyeBlinkEx::kWaiting, 1.0f}, {EyeBlinkEx::kClosing, 1.0f}, {EyeBlinkEx::kClosing, 0.5f},
        {EyeBlinkEx::kClosed, 0.0f},  {EyeBlinkEx::kOpening, 0.0f}, {EyeBlinkEx::kOpening, 0.5f},
        {EyeBlinkEx::kWaiting, 1.0f}, {EyeBlinkEx::kClosing, 1.0f},
    };
    for (const BlinkStep& step : expected) {
        const float value = blink.Advance(0.0625f);
        EXPECT_EQ(blink.blinkState, step.state) << "at " << blink.clock;
        EXPECT_FLOAT_EQ(value, step.value) << "at " << blink.clock;
    }
}

TEST(EyeBlinkEx, TheSeededGeneratorReplaysTheIntervals)
{
    auto draws = [] {
        // Seeding inside the lambda starts both calls on the same sequence; seeded once outside,
        // the second call would carry on from the first.
        SeedRig2DRandom(77);
        EyeBlinkEx blink;
        std::vector<float> next;
        for (int i = 0; i < 5; ++i) {
            blink.Restart();
            blink.clock = 10.0f;
            // A zero step leaves the clock at 10 and still draws the next blink, which the bounds
            // below put 0 to 7 s later.
            blink.Advance(0.0f);
            EXPECT_GE(blink.nextBlinkAt, 10.0f);
            EXPECT_LE(blink.nextBlinkAt, 17.0f);
            next.push_back(blink.nextBlinkAt);
        }
        return next;
    };
    const std::vector<float> first = draws();
    EXPECT_EQ(first, draws());
    // A generator stuck on one value would pass the replay check above.
    EXPECT_NE(first[0], first[1]);
}

TEST(Rig2DRandom, StaysWithinFifteenBits)
{
    SeedRig2DRandom(1);
    int highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const int value = Rig2DRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        highest = std::max(highest, value);
    }
    // Staying low would satisfy the bounds too, so the upper part of the range has to be reached
    // as well.
    EXPECT_GT(highest, 30000);
}

}  // namespace
