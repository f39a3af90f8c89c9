// Timing part of a benchmark's iteration by hand, for benchmarks registered with UseManualTime().
// Pausing and resuming the benchmark's own timer costs from one to over ten microseconds each
// time, too much beside a part that takes a few: their figures counted it on both sides of a
// ratio.
#pragma once
#include <chrono>

namespace rothmel::bench {

// The wall-clock seconds `body` took, for State::SetIterationTime.
template <class Body>
double seconds_taken(Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace rothmel::bench
