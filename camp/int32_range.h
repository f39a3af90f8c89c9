// Saved values and amounts may be anything: sums of 32-bit values are taken at 64 bits and held
// to the 32-bit range, where they stop instead of wrapping round.
#pragma once
#include <algorithm>
#include <cstdint>

namespace rothmel::camp {

inline std::int32_t clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

inline std::int32_t add_clamped(std::int32_t a, std::int32_t b) { return clamp32(std::int64_t{a} + b); }

}  // namespace rothmel::camp
