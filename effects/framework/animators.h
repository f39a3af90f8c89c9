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

    // Linear easing, the most common, and the square root are done here rather than through a
    // call per channel.
    float operator()(double t) const
    {
        if (function == nullptr || function == EaseLinear) return static_cast<float>(t);
        return function == EaseSqrt ? EaseSqrt(t) : function(t);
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

EFFECT_ANIMATOR(AnimBallistic3);    // start + A e + B e^2 / 2, e = ease(seconds)
EFFECT_ANIMATOR(AnimArc3);          // two joined quadratic curves to A bent by B; false at or below height 0
EFFECT_ANIMATOR(AnimLerp4B);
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

// The animators most particles run are defined here, so that a particle's update calls them
// directly (and inlined) rather than through the channel's pointer; their addresses are the
// same in every file, so a channel still names them by pointer.
namespace animator_detail {

template <int Width>
inline bool Lerp(float* out, const float* start, float k, const float* a)
{
    for (int i = 0; i < Width; ++i) out[i] = start[i] + (a[i] - start[i]) * k;
    return true;
}

template <int Width>
inline bool Drift(float* out, const float* start, float k, const float* a)
{
    for (int i = 0; i < Width; ++i) out[i] = start[i] + k * a[i];
    return true;
}

template <int Width>
inline bool LerpMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                       const float* a, const float*)
{
    return Lerp<Width>(out, start, ease(elapsed / lifetime), a);
}

template <int Width>
inline bool DriftMotion(float* out, const float* start, double elapsed, double, const channel_easing_t& ease,
                        const float* a, const float*)
{
    return Drift<Width>(out, start, ease(elapsed), a);
}

}  // namespace animator_detail

// start + (A - start) * ease(t)
inline constexpr auto& AnimLerp1 = animator_detail::LerpMotion<1>;
inline constexpr auto& AnimLerp2 = animator_detail::LerpMotion<2>;
inline constexpr auto& AnimLerp3 = animator_detail::LerpMotion<3>;
inline constexpr auto& AnimLerp4 = animator_detail::LerpMotion<4>;
// start + ease(seconds) * A
inline constexpr auto& AnimDrift1 = animator_detail::DriftMotion<1>;
inline constexpr auto& AnimDrift3 = animator_detail::DriftMotion<3>;
inline constexpr auto& AnimDrift4 = animator_detail::DriftMotion<4>;
// start * ease(in, hold, out trapezoid with corners A and B)
inline bool AnimEnvelope1(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                          const float* a, const float* b)
{
    const double t = elapsed / lifetime;
    double u = 1.0;
    if (t < a[0])
        u = t / a[0];
    else if (t >= b[0])
        u = (1.0 - t) / (1.0 - b[0]);
    out[0] = start[0] * ease(u);
    return true;
}

// Runs an animator: the common ones by a direct call the compiler can inline, the others through
// the pointer. Inlined by force: a billboard's update runs each of its channels in code of its
// own, and the compiler would otherwise call one shared copy from all of them.
[[gnu::always_inline]] inline bool RunAnimator(MotionFunction motion, float* out, const float* start, double elapsed,
                                               double lifetime, const channel_easing_t& ease, const float* a,
                                               const float* b)
{
    if (motion == AnimLerp1) return AnimLerp1(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimEnvelope1) return AnimEnvelope1(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimDrift3) return AnimDrift3(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimLerp2) return AnimLerp2(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimDrift1) return AnimDrift1(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimLerp4) return AnimLerp4(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimLerp3) return AnimLerp3(out, start, elapsed, lifetime, ease, a, b);
    if (motion == AnimDrift4) return AnimDrift4(out, start, elapsed, lifetime, ease, a, b);
    return motion(out, start, elapsed, lifetime, ease, a, b);
}

#undef EFFECT_ANIMATOR
