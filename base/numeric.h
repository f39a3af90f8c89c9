// Numeric helpers used all over the game.
#pragma once
#include <cstdint>
#include <optional>

namespace rothmel {

// Nearest integral value, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float round_half_even_float(float value);
double round_half_even_double(double value);

// Decimal digits of a value; 1 for 0.
std::uint32_t count_decimal_digits(std::uint32_t value);

// The float nearest to value; nothing for a finite value beyond the float range, which would
// otherwise become an infinity (infinities and NaN stay what they are).
std::optional<float> float_from_double(double value);

// The largest double below x (x itself for NaN and minus infinity): std::nextafter toward minus
// infinity without the library call.
double next_below(double x);

}  // namespace rothmel

// x mapped linearly from [a, b] to [c, d]; d when a = b, c when c = d.
float RemapLinear(float x, float a, float b, float c, float d);
// value limited to [lo, hi].
float ClampFloat(float value, float lo, float hi);
// Moves the probability p of a streak-limited chance check into its band; true when a streak
// of length n has reached the band's limit.
bool StreakBandCurve(double& p, std::uint32_t n);
