/*
 * Computes the value of a particle or mesh channel at one moment from its start value, its age and
 * the parameter blocks A and B. The functions keep nothing between calls, so a channel can be
 * evaluated at whatever moment a frame falls on. Those that ease over the life hand the easing a
 * fraction, AnimBallistic3 hands it seconds, and several use the plain fraction without easing.
 * The result tells a lingering channel whether to go on, and only AnimArc3 ever answers false.
 */
#include "effects/framework/animators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Not clamped: a channel still running after its lifetime gets more than 1, as 3 s of a 2 s life
// gives 1.5. The lifetime must not be zero.
float Fraction(double elapsed, double lifetime) { return static_cast<float>(elapsed / lifetime); }

// The point of the rush-and-settle path at T, with the wobble time it runs on.
struct rush_point_t {
    float k;       // progress within the piece
    bool rushing;  // first piece (start to A), else the second (A to B)
    double wobble;
};

// Both pieces give A where they meet (k = 1, then k = 0), so the path has no gap. The sway on x
// reaches 0.3 either way and is present from the first moment; the seed shifts its phase so that
// neighbours do not sway together.
void RushSettle3(float* out, const float* start, const float* a, const float* b, const rush_point_t& p,
                 std::int32_t seed)
{
    for (int i = 0; i < 3; ++i) out[i] = p.rushing ? start[i] + (a[i] - start[i]) * p.k : a[i] + (b[i] - a[i]) * p.k;
    out[0] += 0.3f * static_cast<float>(std::sin(4.0 * (seed / 100.0 + p.wobble)));
}

}  // namespace

// Its address also marks a channel as unanimated: CBillboard compares against it and skips the
// call.
bool NoMotion(float*, const float*, double, double, const channel_easing_t&, const float*, const float*) { return true; }






bool AnimBallistic3(float* out, const float* start, double elapsed, double, const channel_easing_t& ease,
                    const float* a, const float* b)
{
    // The easing gets seconds, so A acts as a velocity and B as an acceleration. With linear
    // easing, A = 4 and B = -8 give +1 after 0.5 s and 0 after 1 s.
    const float e = ease(elapsed);
    for (int i = 0; i < 3; ++i) out[i] = start[i] + a[i] * e + b[i] * 0.5f * e * e;
    return true;
}



// The curves meet at half the life in the midpoint of start and A, moved by B. Their control
// points lie a quarter of the way to either side of it, which gives both the same slope there and
// hides the joint. For start 0, A 8 and B 3 the middle is 7 and the controls are 5 and 9.
bool AnimArc3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t&,
              const float* a, const float* b)
{
    const float t = Fraction(elapsed, lifetime);
    const bool first = t < 0.5f;
    const float s = first ? 2.0f * t : 2.0f * t - 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float middle = (start[i] + a[i]) / 2.0f + b[i];
        const float quarter = (a[i] - start[i]) / 4.0f;
        const float p0 = first ? start[i] : middle;
        const float c = first ? middle - quarter : middle + quarter;
        const float p2 = first ? middle : a[i];
        out[i] = p0 + 2.0f * (c - p0) * s + (p0 - 2.0f * c + p2) * s * s;
    }
    // Past the lifetime the second curve simply runs on, so a lingering particle keeps falling
    // until this reports the ground.
    return out[1] > 0.0f;
}

bool AnimLerp4B(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                const float* a, const float*)
{
    return animator_detail::Lerp<4>(out, start, ease(elapsed / lifetime), a);
}


// The first hop covers 70 % of the way and the second the remaining 30 %. A[1] is the peak height,
// not an end height: the sine replaces what the loop wrote to y, and is zero at the start, the
// joint and the end.
bool AnimHop3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
              const float* a, const float*)
{
    const float e = ease(elapsed / lifetime);
    if (e < 0.5f) {
        const float p = 2.0f * e;
        for (int i = 0; i < 3; ++i) out[i] = start[i] + a[i] * 0.7f * p;
        out[1] = start[1] + a[1] * std::sin(kPi * p);
    } else {
        const float p = 2.0f * (e - 0.5f);
        for (int i = 0; i < 3; ++i) out[i] = start[i] + a[i] * (0.7f + 0.3f * p);
        out[1] = start[1] + 0.5f * a[1] * std::sin(kPi * p);
    }
    return true;
}

bool AnimPulse2(float* out, const float*, double elapsed, double lifetime, const channel_easing_t&, const float* a,
                const float*)
{
    const float t = Fraction(elapsed, lifetime);
    const float g = std::min(1.0f, t / 0.3f);
    out[0] = a[0] * g;
    out[1] = a[1] * g;
    // The sine's size peaks at 7.5, 22.5, 37.5 and 52.5 % of the life, where the width drops to
    // zero. The min holds the angle at a full multiple of pi afterwards, which leaves the width at
    // A.
    out[0] *= 1.0f - std::fabs(std::sin(4.0f * kPi * std::min(1.0f, t / 0.6f)));
    return true;
}

bool AnimArcLerp3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t&,
                  const float* a, const float*)
{
    const float t = Fraction(elapsed, lifetime);
    out[0] = start[0] + (a[0] - start[0]) * t;
    out[2] = start[2] + (a[2] - start[2]) * t;
    // The height returns to its start at the end of the life; A[1] is only the top of the arch,
    // reached halfway.
    out[1] = start[1] + (a[1] - start[1]) * std::fabs(std::sin(kPi * t));
    return true;
}

// The wobble time is held during the rush and after 60 % of the life. Each held value equals the
// elapsed time at its boundary, so x does not jump there.
bool AnimRushSettle3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                     const float* a, const float* b)
{
    const float t = Fraction(elapsed, lifetime);
    rush_point_t p{};
    if (t < 0.15f)
        p = {std::sqrt(t / 0.15f), true, 0.15 * lifetime};
    else if (t < 0.6f)
        p = {std::pow((t - 0.15f) / 0.45f, 1.5f), false, elapsed};
    else
        p = {1.0f, false, 0.6 * lifetime};
    RushSettle3(out, start, a, b, p, ease.seed);
    return true;
}

bool AnimRushSettle3B(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                      const float* a, const float* b)
{
    const float t = Fraction(elapsed, lifetime);
    const rush_point_t p = t < 0.25f ? rush_point_t{std::sqrt(4.0f * t), true, 0.25 * lifetime}
                                     : rush_point_t{std::pow((t - 0.25f) / 0.75f, 1.5f), false, elapsed};
    RushSettle3(out, start, a, b, p, ease.seed);
    return true;
}

// B[0] is a start angle and B[1] the angle swept between 15 and 60 % of the life; the sine's size
// blends from start to A. From 60 % on the size is the start size, so it snaps there unless B[0] +
// B[1] is a multiple of pi.
bool AnimRushSettle2(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t&,
                     const float* a, const float* b)
{
    const float t = Fraction(elapsed, lifetime);
    if (t >= 0.6f) return animator_detail::Lerp<2>(out, start, 0.0f, a);
    const float k = t < 0.15f ? std::fabs(std::sin(b[0])) : std::fabs(std::sin(b[0] + b[1] * (t - 0.15f) / 0.45f));
    return animator_detail::Lerp<2>(out, start, k, a);
}

bool AnimRushSettle2B(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t&,
                      const float* a, const float* b)
{
    const float t = Fraction(elapsed, lifetime);
    const float k = t < 0.25f ? std::fabs(std::sin(b[0])) : std::fabs(std::sin(b[0] + b[1] * (t - 0.25f) / 0.75f));
    return animator_detail::Lerp<2>(out, start, k, a);
}

// The bend amounts to B e (1 - e): nothing at either end and a quarter of B halfway.
bool AnimCurve3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                const float* a, const float* b)
{
    const float e = ease(elapsed / lifetime);
    for (int i = 0; i < 3; ++i) out[i] = start[i] + (a[i] - start[i] + b[i]) * e - b[i] * e * e;
    return true;
}

bool AnimLerp2Early(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                    const float* a, const float* b)
{
    const double span = lifetime * b[0];
    const float e = span > 0.0 ? ease(elapsed / span) : 1.0f;
    // The cap applies to the eased value, so an easing that overshoots 1 is cut off too. With a 2
    // s life and B[0] = 0.25, A is reached after 0.5 s.
    return animator_detail::Lerp<2>(out, start, std::min(1.0f, e), a);
}

// Angles are in radians and blended without wrapping, so a difference of 2 pi makes a full turn.
bool OrbitMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                 const float* a, const float* b)
{
    const float k = ease(elapsed / lifetime);
    const float azimuth = a[0] + (b[0] - a[0]) * k;
    const float elevation = a[1] + (b[1] - a[1]) * k;
    const float radius = a[2] + (b[2] - a[2]) * k;
    out[0] = start[0] + radius * std::cos(azimuth) * std::cos(elevation);
    out[1] = start[1] + radius * std::sin(elevation);
    out[2] = start[2] + radius * std::sin(azimuth) * std::cos(elevation);
    return true;
}

bool LerpWobbleMotion(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                      const float* a, const float* b)
{
    const float u = ease(elapsed / lifetime);
    // Runs on seconds, so the wobble's speed does not depend on the lifetime. At zero the offset
    // is already a full radius sideways, not at the start point.
    const float w = static_cast<float>(b[0] * elapsed);
    const float radius = b[1];
    const float phase = b[2];
    out[0] = start[0] + (a[0] - start[0]) * u + std::cos(phase) * std::cos(w) * radius;
    out[1] = start[1] + (a[1] - start[1]) * u + std::sin(w) * radius;
    out[2] = start[2] + (a[2] - start[2]) * u + std::sin(phase) * std::cos(w) * radius;
    return true;
}

bool AnimLerp1Early(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                    const float* a, const float* b)
{
    const double span = lifetime * static_cast<double>(b[0]);
    const float e = span > 0.0 ? ease(elapsed / span) : 1.0f;
    return animator_detail::Lerp<1>(out, start, std::min(1.0f, e), a);
}
