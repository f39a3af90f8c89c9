// Easing functions of particle and mesh channels: each maps a time (normally the fraction of a
// lifetime; the rate animators pass seconds) to a factor.
#pragma once
#include <cmath>

using EaseFunction = float (*)(double t);

float EaseLinear(double t);
float EaseSineOut(double t);     // sin(t pi / 2)
float EaseSineArch(double t);    // sin(t pi): up to 1 at the middle and back
float EaseSinePulse(double t);   // |sin(t pi)|
float EaseSinePulse2(double t);  // |sin(2 pi t)|
float EaseSinePulse4(double t);  // |sin(4 pi t)|
// Here, inline, as the channels of flying fragments ease with it every frame.
inline float EaseSqrt(double t) { return static_cast<float>(std::sqrt(t)); }
float EaseRoot4(double t);
float EaseRoot8(double t);
float EaseRoot16(double t);
float EaseSquare(double t);
float EaseCube(double t);
// sqrt(t / k) below k, then 1: full size after that share of the life.
float EaseSqrtRise20(double t);
float EaseSqrtRise25(double t);
float EaseSqrtRise40(double t);
// sqrt(t / 0.15) below 0.15, then 1: ice crystals shoot out within the first 15 % of their life.
float EaseSharpRise(double t);
// 0 until a fifth of the life, then up to 1 by half of it: a colour that turns late and quickly.
float EaseLateRise(double t);
// (2t)^2 below a half, then 1: falling ever faster, landing at half the life.
float EaseSquareRise(double t);
// |sin(10 pi t)|: ten flashes over the life.
float EaseRapidPulse(double t);
// 1 whatever the time: a channel held at its full value.
float EaseOne(double t);
// One step of the global engine: 0 when the new word is odd, else t (a random flicker).
float EaseRandomBlink(double t);
// 2t up to the middle, 1 until 85 %, then down to 0 at the end.
float EaseRampHoldFall(double t);
// Up within the first 5 %, held to 70 %, then down over the last 30 %.
float EaseRiseHoldFall(double t);
// Up within the first 5 %, 1, then down over the last 10 %.
float EaseTrapezoid(double t);
// One step of the global engine: 1 when the new word is even, else 0 (fully on or off at random).
float EaseRandomOnOff(double t);
