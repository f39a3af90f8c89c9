/*
 * Checks how long a frame is held back. The pacer is configured with a refresh rate and a wait
 * flag, told the time of each presented frame, and then asked how long to wait at a given time.
 * Times are passed in as seconds, so no test sleeps or reads a clock.
 */
#include "platform/gfx/present_pacer.h"

#include <gtest/gtest.h>

namespace {

using rothmel::gfx::present_pacer_t;

// A 60 Hz display lets frames through at 66 a second: a tenth of headroom over its refresh.
constexpr double kPacedInterval = 1.0 / 66.0;

TEST(PresentPacer, HoldsFramesThatComeFasterThanTheRefresh)
{
    struct case_t {
        const char* what;
        int refreshHz;
        bool waitForBlank;
        double since;     // seconds from the last presented frame
        double expected;  // seconds to wait
    } const cases[] = {
        {"a frame right after the last", 60, true, 0.0, kPacedInterval},
        {"a frame half way", 60, true, 0.005, kPacedInterval - 0.005},
        {"a frame on time", 60, true, kPacedInterval, 0.0},
        {"a slow frame", 60, true, 0.5, 0.0},
        {"a display that does not say its refresh", 0, true, 0.0, kPacedInterval},
        {"a faster display", 120, true, 0.0, 1.0 / 132.0},
        {"no wait for the blank", 60, false, 0.0, 0.0},
    };
    // A refresh of 0 is paced as 60 Hz, and 120 Hz gives 120 * 1.1 = 132 frames a second.
    for (const case_t& c : cases) {
        present_pacer_t pacer;
        pacer.Configure(c.refreshHz, c.waitForBlank);
        pacer.Presented(10.0);
        EXPECT_NEAR(pacer.WaitBefore(10.0 + c.since), c.expected, 1e-9) << c.what;
    }
}

TEST(PresentPacer, FirstFrameAndReconfiguredDeviceGoAtOnce)
{
    present_pacer_t pacer;
    pacer.Configure(60, true);
    // No frame has been presented yet, so there is nothing to keep a distance from.
    EXPECT_EQ(pacer.WaitBefore(3.0), 0.0);
    pacer.Presented(3.0);
    EXPECT_GT(pacer.WaitBefore(3.0), 0.0);
    pacer.Configure(60, false);
    EXPECT_EQ(pacer.WaitBefore(3.0), 0.0);
}

}  // namespace
