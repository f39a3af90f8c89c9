/*
 * Signalling between threads through one flag, which a mutex guards and a condition variable
 * announces, plus a test for the process's first thread.
 */
#include "platform/sync.h"

#include <chrono>
#include <unistd.h>

namespace rothmel::platform {

event_t::event_t(reset_t mode, bool initiallySet)
    : manual_(mode == reset_t::manual), set_(initiallySet)
{
}

void event_t::set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manual_)
        changed_.notify_all();
    else
        changed_.notify_one();
}

void event_t::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool event_t::wait(std::uint32_t milliseconds)
{
    std::unique_lock lock(mutex_);
    const auto isSet = [this] { return set_; };
    if (milliseconds == INFINITE)
        changed_.wait(lock, isSet);
    else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet))
        return false;
    // The lock is still held, so the first waiter to get here clears the flag before another can
    // test it.
    if (!manual_)
        set_ = false;
    return true;
}

bool IsMainThread()
{
    // The first thread of a Linux process has the process id as its thread id.
    return gettid() == getpid();
}

}  // namespace rothmel::platform
