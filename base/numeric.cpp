/*
 * Provides rounding, conversion and range arithmetic that keeps no state between calls.
 * StreakBandCurve also rewrites its argument, so the caller gets both a new probability and a
 * verdict.
 */
#include "base/numeric.h"

#include <bit>
#include <cmath>
#include <limits>

namespace rothmel {

// The rounding mode of the program is always to nearest, ties to even, so the hardware
// rounding gives the exact answer, also where adding 0.5 first would round wrongly
// (0.49999999999999994, odd values above 2^52).
float round_half_even_float(float value)
{
    return std::nearbyint(value);
}

double round_half_even_double(double value)
{
    return std::nearbyint(value);
}

double next_below(double x)
{
    if (std::isnan(x) || x == -std::numeric_limits<double>::infinity())
        return x;
    // Handles both zeros: subtracting 1 from the bits of +0 would wrap around to a NaN.
    if (x == 0.0)
        return std::bit_cast<double>(std::uint64_t{0x8000000000000001});
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // Neighbouring doubles of one sign have neighbouring bit patterns, ordered by magnitude, so a
    // negative value moves down by adding 1.
    return std::bit_cast<double>(x > 0.0 ? bits - 1 : bits + 1);
}

std::optional<float> float_from_double(double value)
{
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::uint32_t count_decimal_digits(std::uint32_t value)
{
    std::uint32_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

}  // namespace rothmel

float RemapLinear(float x, float a, float b, float c, float d)
{
    if (c == d)
        return c;
    const float t = a == b ? 1.0f : (x - a) / (b - a);
    // x is not limited to [a, b]: x = 15 from [0, 10] to [0, 100] gives 150.
    return c + (d - c) * t;
}

float ClampFloat(float value, float lo, float hi)
{
    // NaN fails both tests and is returned as it is.
    if (value > hi)
        return hi;
    if (lo > value)
        return lo;
    return value;
}

bool StreakBandCurve(double& p, std::uint32_t n)
{
    // Bands are tested from the outside in, so each later test relies on the earlier ones having
    // failed. For p = 0.225 the third test applies: p becomes 0.237 and the result is true from n
    // = 2. p = 0.5 reaches the end unchanged.
    if (p <= 0.15) {
        p = (p - 0) / 0.15 * 0.175 + 0;
        return n >= 1;
    }
    if (p >= 0.85) {
        p = (p - 0.85) / 0.15000000000000002 * 0.17599999999999993 + 0.825;
        return n >= 1;
    }
    if (p <= 0.3) {
        p = (p - 0.15) / 0.15 * 0.17600000000000002 + 0.149;
        return n >= 2;
    }
    if (p >= 0.7) {
        p = (p - 0.7) / 0.15000000000000002 * 0.17600000000000005 + 0.6749999999999999;
        return n >= 2;
    }
    if (p <= 0.45) {
        p = (p - 0.3) / 0.15000000000000002 * 0.17600000000000005 + 0.299;
        return false;
    }
    if (p >= 0.55) {
        p = (p - 0.55) / 0.1499999999999999 * 0.17599999999999993 + 0.525;
        return false;
    }
    return n >= 3;
}
