/*
 * Builds stacks of three flat rings whose whole motion is set at creation: a spawner registers
 * each ring, gives it easing-driven size, position and fade settings, then requests the sounds.
 * The easing curves take the share of life gone, and several sound delays are a curve's breakpoint
 * times the ring lifetime, so curve, lifetime and delays have to change together. A ring that
 * fails to register is skipped, while the other rings and the sounds go ahead.
 */
#include "effects/spawners/status_rings.h"

#include <cmath>
#include <string_view>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

constexpr float kRingThird = 2.0943952f;

struct status_ring_t {
    std::u16string_view texture;
    std::uint32_t colour;
};

// A flat depth-tested ring facing up at the j-th height; null when it cannot be registered.
CPrimitive* NewStatusRing(const D3DXVECTOR3& p, float size, int j, const status_ring_t& look, double lifetime)
{
    const D3DXVECTOR3 at(p.x, p.y + 0.25f * size * static_cast<float>(j), p.z);
    auto* ring = new CPrimitive(PrimitiveDesc(at, D3DXVECTOR2(size, size), look.colour), 5, kOrientSpin,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    return static_cast<CPrimitive*>(RegisterTexturedPrimitive(look.texture, ring));
}

// Two rings at each of the three heights, sized toward the end size by the easing.
void SpawnEasedRingPairs(const D3DXVECTOR3& p, float size, const status_ring_t (&looks)[2], EaseFunction ease,
                         float endSize, float fadeOut)
{
    for (int j = 0; j < 3; ++j)
        for (const status_ring_t& look : looks)
            if (CPrimitive* ring = NewStatusRing(p, size, j, look, 1.4)) {
                SizeTo(*ring, endSize, endSize, ease);
                Envelope(*ring, 0.2f, fadeOut);
            }
}

}  // namespace

float EaseHoldThenFall(double t)
{
    if (t < 0.2) return 1.0f;
    // Halfway down at 0.4: 1 - 0.2 / 0.4 = 0.5.
    if (t < 0.6) return static_cast<float>(1.0 - (t - 0.2) / 0.4);
    return 0.0f;
}

float EaseWaitThenRise65(double t) { return t < 0.65 ? 0.0f : static_cast<float>((t - 0.65) / 0.35); }

float EaseWaitThenRise30(double t) { return t < 0.3 ? 0.0f : static_cast<float>((t - 0.3) / 0.7); }

float EaseHopThenRise(double t)
{
    constexpr double pi = 3.14159265358979323846;
    if (t < 0.2) return 0.0f;
    // Half a sine wave, so both ends meet 0 without a jump; 0.4 gives sin(pi / 2) = 1.
    if (t < 0.6) return static_cast<float>(std::sin(pi * (t - 0.2) / 0.4));
    if (t < 0.8) return static_cast<float>(std::sin(pi / 2.0 * (t - 0.6) / 0.2));
    return 1.0f;
}

bool AnimSpiralOut3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                    const float* a, const float*)
{
    // With a falling ease the path runs backwards: at e = 1 the point is a full radius out with
    // the whole turn added, and at e = 0 it rests on the start.
    const float e = ease(elapsed / lifetime);
    const float angle = a[1] + e * a[2];
    out[0] = start[0] + e * a[0] * std::sin(angle);
    out[1] = start[1];
    out[2] = start[2] + e * a[0] * std::cos(angle);
    return true;
}

void SpawnSpiralRings(const D3DXVECTOR3& p, float size)
{
    for (int j = 0; j < 3; ++j) {
        CPrimitive* ring = NewStatusRing(p, size, j, {u"circle_17", 0xFF643296u}, 2.0);
        if (ring == nullptr) continue;
        // On the 2 s life the ring holds two sizes out until 0.4 s and reaches the centre at 1.2
        // s; the shrink starts at 0.65 * 2 = 1.3 s, together with the last two sounds.
        ring->SetChannel(kChannelPosition, AnimSpiralOut3, EaseHoldThenFall,
                         {2.0f * size, static_cast<float>(j) * kRingThird, kEffectTwoPi});
        SizeTo(*ring, 0.0f, 0.0f, EaseWaitThenRise65);
        Envelope(*ring, 0.2f, 1.0f);
    }
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef075b", 100, 0.15);
    PlaySE(u"ef075b", 100, 0.3);
    PlaySE(u"ef098", 100, 1.3);
    PlaySE(u"ef103", 100, 1.3);
}

void SpawnShrinkingRings(const D3DXVECTOR3& p, float size)
{
    SpawnEasedRingPairs(p, size, {{u"circle_17", 0xFFC86432u}, {u"circle_11", 0xFFC83232u}}, EaseWaitThenRise30, 0.0f,
                        1.0f);
    PlaySE(u"ef098", 100, 0.0);
    // 0.3 of the 1.4 s life, when the shrink begins.
    PlaySE(u"ef103", 100, 0.42);
}

void SpawnPulsingRings(const D3DXVECTOR3& p, float size)
{
    SpawnEasedRingPairs(p, size, {{u"circle_17", 0xFFC86496u}, {u"circle_11", 0xFF50283Cu}}, EaseHopThenRise,
                        size / 2.0f, 0.9f);
    PlaySE(u"ef098", 100, 0.0);
    // 0.2 and 0.6 of the 1.4 s life: the start of the dip and of the final settling.
    PlaySE(u"se027", 100, 0.28);
    PlaySE(u"se027", 100, 0.84);
}
