// Emission ticks: an effect that emits every interval seconds emits, in an update, the number
// of interval boundaries its elapsed time crossed in that frame. A long frame emits several at
// once; a paused effect (dt 0) emits nothing and does not catch up.
#pragma once
#include <cstdint>

// An update emits at most this many items, so that a tiny interval cannot stall the frame.
inline constexpr std::uint64_t kMaxTicksPerUpdate = 256;

// trunc(E / I) - trunc((E - dt) / I), each truncation saturating to an unsigned 64-bit count
// (a negative time counts as 0), at most
// kMaxTicksPerUpdate; 0 for an interval that is not positive and finite.
std::uint64_t CrossedTicks(double elapsed, double dt, double interval);
// Whether moment t was crossed: E >= t and E - dt < t.
bool CrossedMoment(double elapsed, double dt, double moment);
// floor(E / I) - floor((E - dt) / I), at most kMaxTicksPerUpdate: as CrossedTicks, but the
// boundaries below 0 count too (a clock that runs a frame behind ticks from its first frame).
std::uint64_t CrossedTicksFloored(double elapsed, double dt, double interval);
// A flight or run time from a request: itself when positive and finite, else 0 (arrive at once).
double ArrivalSeconds(double seconds);
