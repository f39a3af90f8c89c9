// Animators of particle and mesh channels: each writes a channel's value for a moment of its
// life from the channel's start value and two parameter blocks A and B, and tells whether the
// channel keeps running. None of them changes its inputs.
#pragma once
#include <cstdint>

#include "effects/framework/easing.h"

// What a channel eases with: its easing function (none eases linearly) and, beside it, an
// integer seed (0..99) that only the petal animators (AnimRushSettle3, AnimRushSettle3B) read
// for their wobble; those two never call the function.
struct channel_easing_t {
    EaseFunction function = nullptr;
    std::int32_t seed = 0;

    // Linear easing, the most common, is done here rather than through a call per channel.
    float operator()(double t) const
    {
        return function != nullptr && function != EaseLinear ? function(t) : static_cast<float>(t);
    }
};

using MotionFunction = bool (*)(float* out, const float* start, double elapsed, double lifetime,
                                const channel_easing_t& ease, const float* a, const float* b);

// An unanimated channel: writes nothing.
bool NoMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
              const float* a, const float* b);

#define EFFECT_ANIMATOR(name)                                                                                \
    bool name(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease, \
              const float* a, const float* b)

EFFECT_ANIMATOR(AnimLerp1);         // start + (A - start) * ease(t)
EFFECT_ANIMATOR(AnimDrift1);        // start + ease(seconds) * A
EFFECT_ANIMATOR(AnimEnvelope1);     // start * ease(in, hold, out trapezoid with corners A and B)
EFFECT_ANIMATOR(AnimLerp2);
EFFECT_ANIMATOR(AnimLerp3);
EFFECT_ANIMATOR(AnimBallistic3);    // start + A e + B e^2 / 2, e = ease(seconds)
EFFECT_ANIMATOR(AnimLerp4);
EFFECT_ANIMATOR(AnimDrift3);
EFFECT_ANIMATOR(AnimArc3);          // two joined quadratic curves to A bent by B; false at or below height 0
EFFECT_ANIMATOR(AnimLerp4B);
EFFECT_ANIMATOR(AnimDrift4);
EFFECT_ANIMATOR(AnimHop3);          // two hops toward start + A, the second half as high
EFFECT_ANIMATOR(AnimPulse2);        // grows to A, the width squashed four times until 60 %
EFFECT_ANIMATOR(AnimArcLerp3);      // straight to A with an arch of the height
EFFECT_ANIMATOR(AnimRushSettle3);   // rush to A, settle to B, wobble on x
EFFECT_ANIMATOR(AnimRushSettle2);   // flutter of a size
EFFECT_ANIMATOR(AnimRushSettle3B);  // as AnimRushSettle3, split at a quarter, no end hold
EFFECT_ANIMATOR(AnimRushSettle2B);
EFFECT_ANIMATOR(AnimCurve3);        // start + (A - start + B) e - B e^2
// As AnimLerp2, reaching A at the fraction B[0] of the life and holding it; a span that is not
// positive (or not a number) holds A from the start.
EFFECT_ANIMATOR(AnimLerp2Early);
// A circle about the start point: A and B hold azimuth, elevation and radius at the start and
// the end of the life.
EFFECT_ANIMATOR(OrbitMotion);
// Eased straight path to A with a circular wobble in the vertical plane turned by the phase:
// B holds the angular speed (radians a second), the radius and the phase.
EFFECT_ANIMATOR(LerpWobbleMotion);
// As AnimLerp1, reaching A at the fraction B[0] of the life and holding it; a span that is not
// positive (or not a number) holds A from the start.
EFFECT_ANIMATOR(AnimLerp1Early);

#undef EFFECT_ANIMATOR
