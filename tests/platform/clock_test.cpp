/*
 * Checks that elapsed time never runs backwards within a thread, and that both it and timeGetTime
 * advance across a sleep.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Clock, NeverGoesBackOnAnyThread)
{
    const double start = GetElapsedSeconds();
    EXPECT_GE(start, 0.0);
    std::vector<std::thread> threads;
    std::atomic<int> backwards{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            double last = GetElapsedSeconds();
            for (int i = 0; i < 20000; ++i) {
                const double now = GetElapsedSeconds();
                // Each thread compares with its own last reading, so no order between different
                // threads is demanded.
                if (now < last)
                    ++backwards;
                last = now;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, backwards.load());
    EXPECT_GE(GetElapsedSeconds(), start);
}

TEST(Clock, Advances)
{
    const double start = GetElapsedSeconds();
    const std::uint32_t tick = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(GetElapsedSeconds() - start, 0.019);
    // One millisecond less than the sleep leaves room for rounding to whole milliseconds.
    EXPECT_GE(timeGetTime() - tick, 19u);
}

}  // namespace
