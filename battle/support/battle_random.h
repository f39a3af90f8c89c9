// The draws of the battle's helpers, all from the process-wide xorshift128 engine, so that a
// stored engine state replays them.
#pragma once
#include <cstdint>

namespace rothmel::battle {

// 32 random bits.
std::uint32_t random_bits32();
// An unbiased integer in [0, n); 0 without a draw for n <= 1.
std::uint32_t random_index(std::uint32_t n);

}  // namespace rothmel::battle
