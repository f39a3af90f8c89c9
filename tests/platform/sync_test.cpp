/*
 * Checks when an event lets a wait through, on one thread and across two, and that the main thread
 * is told from others.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <thread>

namespace rothmel::platform {
namespace {

TEST(Event, AutoResetLetsOneWaitThrough)
{
    event_t event;
    EXPECT_FALSE(event.wait(0));
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
    event_t initially(event_t::reset_t::automatic, true);
    EXPECT_TRUE(initially.wait(0));
}

TEST(Event, ManualResetStaysSet)
{
    event_t event(event_t::reset_t::manual);
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, WakesAWaiterOnAnotherThread)
{
    event_t event;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        event.set();
    });
    EXPECT_TRUE(event.wait(5000));
    setter.join();
    // The wait above used up the signal, so this one runs out its 10 ms.
    EXPECT_FALSE(event.wait(10));
}

TEST(Threads, MainThreadIsKnown)
{
    EXPECT_TRUE(IsMainThread());
    bool onOther = true;
    // The join makes the write visible here; starting from true, the flag fails the test if it is
    // never written.
    std::thread([&] { onOther = IsMainThread(); }).join();
    EXPECT_FALSE(onOther);
}

}  // namespace
}  // namespace rothmel::platform
