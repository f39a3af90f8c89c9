// The draws of the battle's helpers, from the process-wide xorshift128 engine or from a 64-bit
// state a unit or controller keeps, so that a stored engine state replays them.
#pragma once
#include <cstdint>

#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

// 32 random bits.
std::uint32_t random_bits32();
// An unbiased integer in [0, n); 0 without a draw for n <= 1.
std::uint32_t random_index(std::uint32_t n);

// An unbiased integer in [lo, hi] gathered from 32-bit outputs (two per attempt when the range
// needs more than 32 bits); lo without a draw when lo >= hi.
std::uint64_t uniform_u64(Xorshift::xorshift_t<64>& engine, std::uint64_t lo, std::uint64_t hi);

}  // namespace rothmel::battle
