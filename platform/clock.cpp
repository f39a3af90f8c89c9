#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace {

using steady = std::chrono::steady_clock;

steady::time_point ClockBase()
{
    static const steady::time_point base = steady::now();
    return base;
}

// The largest value handed out so far; a compare-and-swap keeps it the maximum, so threads
// that read the counter in a different order still never see time go backwards.
std::atomic<double> lastSeconds{0.0};

}  // namespace

double GetElapsedSeconds()
{
    const steady::time_point base = ClockBase();
    const double seconds = std::chrono::duration<double>(steady::now() - base).count();
    double last = lastSeconds.load(std::memory_order_relaxed);
    while (seconds > last) {
        if (lastSeconds.compare_exchange_weak(last, seconds, std::memory_order_relaxed))
            return seconds;
    }
    return last;
}

std::uint32_t timeGetTime()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        steady::now().time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}
