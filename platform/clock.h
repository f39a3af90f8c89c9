// The program's one time source.
#pragma once
#include <cstdint>

// Seconds since the first call; never smaller than an earlier result, from any thread.
double GetElapsedSeconds();

// Milliseconds of a monotonic tick counter; wraps after 2^32 ms like the Windows tick.
std::uint32_t timeGetTime();
