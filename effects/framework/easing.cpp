/*
 * Turns a time into a factor by a closed formula, or for two of the curves by a random word. Time
 * is used as passed, without first being limited to 0..1, so EaseLinear(1.5) gives 1.5. The curves
 * that reach full size after a share of the life go through SqrtRise.
 */
#include "effects/framework/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/random.h"

float EaseLinear(double t) { return static_cast<float>(t); }
float EaseSineOut(double t) { return static_cast<float>(std::sin(t * std::numbers::pi / 2.0)); }
float EaseSineArch(double t) { return static_cast<float>(std::sin(t * std::numbers::pi)); }
float EaseSinePulse(double t) { return static_cast<float>(std::fabs(std::sin(t * std::numbers::pi))); }
float EaseSinePulse2(double t) { return static_cast<float>(std::fabs(std::sin(2.0 * std::numbers::pi * t))); }
float EaseSinePulse4(double t) { return static_cast<float>(std::fabs(std::sin(4.0 * std::numbers::pi * t))); }
float EaseRoot4(double t) { return static_cast<float>(std::pow(t, 0.25)); }
float EaseRoot8(double t) { return static_cast<float>(std::pow(t, 0.125)); }
float EaseRoot16(double t) { return static_cast<float>(std::pow(t, 0.0625)); }
float EaseSquare(double t) { return static_cast<float>(t * t); }
float EaseCube(double t) { return static_cast<float>(t * t * t); }
float EaseOne(double) { return 1.0f; }

// Takes a new random word on each call, so asking twice for the same t may give two answers.
float EaseRandomBlink(double t) { return (NextRandom() & 1u) != 0 ? 0.0f : static_cast<float>(t); }

namespace {

// Dividing by the share makes the root meet 1 exactly where the hold begins: with share 0.2, t =
// 0.05 gives sqrt(0.25) = 0.5. t must not be negative, as its root is NaN.
float SqrtRise(double t, double share) { return t < share ? static_cast<float>(std::sqrt(t / share)) : 1.0f; }

}  // namespace

float EaseSqrtRise20(double t) { return SqrtRise(t, 0.2); }
float EaseSqrtRise25(double t) { return SqrtRise(t, 0.25); }
float EaseSqrtRise40(double t) { return SqrtRise(t, 0.4); }
float EaseSharpRise(double t) { return SqrtRise(t, 0.15); }

float EaseLateRise(double t)
{
    // Written as a negated test so that a NaN time also gives 0. From there t = 0.35 gives 0.5,
    // and min holds 1 from t = 0.5.
    if (!(t >= 0.2)) return 0.0f;
    return static_cast<float>(std::min((t - 0.2) / 0.3, 1.0));
}

float EaseSquareRise(double t) { return t < 0.5 ? static_cast<float>(4.0 * t * t) : 1.0f; }

float EaseRapidPulse(double t) { return static_cast<float>(std::fabs(std::sin(10.0 * std::numbers::pi * t))); }

float EaseRiseHoldFall(double t)
{
    if (t < 0.05) return static_cast<float>(t / 0.05);
    if (t <= 0.7) return 1.0f;
    // At 0.7 this is 1, so the hold joins the fall without a jump; t = 0.85 gives 0.5.
    return static_cast<float>((1.0 - t) / 0.3);
}

float EaseRampHoldFall(double t)
{
    if (t < 0.5) return static_cast<float>(2.0 * t);
    if (t > 0.85) return static_cast<float>((1.0 - t) / 0.15);
    return 1.0f;
}

float EaseTrapezoid(double t)
{
    if (t < 0.05) return static_cast<float>(t / 0.05);
    if (t > 0.9) return static_cast<float>((1.0 - t) / 0.1);
    return 1.0f;
}

float EaseRandomOnOff(double) { return (NextRandom() & 1u) == 0 ? 1.0f : 0.0f; }
