// Time-based reseeding of unit engines: a few steps, how many taken from the millisecond clock
// and a process-wide counter, so that bosses do not replay the same draws.
#pragma once
#include <cstdint>
#include <functional>

#include "zentlib/data/xorshift.h"

namespace rothmel::battle::unit {

// The platform's millisecond clock by default; tests put a fixed one in.
using reseed_clock_t = std::function<std::uint32_t()>;
void set_reseed_clock(reseed_clock_t clock);

// Advances the engine by (clock / 55 + counter) mod 13 steps; the counter moves on every call.
void reseed(Xorshift::xorshift_t<64>& engine);

}  // namespace rothmel::battle::unit
