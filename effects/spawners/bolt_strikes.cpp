/*
 * Pairs a flying wind streak with an impact timed to its arrival. One arrival time serves as both
 * the streak's lifetime and the delay of everything at the target, so the two meet without any
 * later signal. The impact is set up first because the ball burst decides the colour of the streak
 * that brings it.
 */
#include "effects/spawners/bolt_strikes.h"

#include "effects/classes/knife_skill.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/burst_pieces.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/slash_impacts.h"

namespace {

// The pink or blue burst at the target; returns the colour of the bolt that brings it.
std::uint32_t SpawnBallStrike(const D3DXVECTOR3& to, float s, bool blue, double t)
{
    const std::uint32_t c1 = blue ? 0xC85A5AE6u : 0xC8C86496u;
    const std::uint32_t c2 = blue ? 0x8C5A5AE6u : 0x8CC86496u;
    SpawnImpactBalls(to, c2, s, kEffectTwoPi * DrawUnit(), c1, 1.0f, true, t);
    SpawnBallStreaks(to, 0x8C6464C8u, 0.15f, 1.1f * s, 8, 0.6, t);
    SpawnHitSparks(to, blue ? 0xF03232C8u : 0xF0643296u, 1.2f * s, 12, 0.5f, 0.8, t);
    SpawnShine(to, 0xC86432u, 1.5f * s, 0x00C83232u, 0.2, t);
    SpawnShine(to, 0xC86432u, 2.0f * s, 0x00C83232u, 0.2, t);
    // Halving takes the alpha from C8 to 64 and keeps the colour.
    const std::uint32_t ring = HalveAlpha(c1);
    // Both rings come as two flashes, one at t and one 0.05 s later.
    SpawnFlashWave(to, {u"circle_11", 0.3, 1.5f * s, ring, 2, 0.05, t});
    SpawnFlashWave(to, {u"circle_30", 0.3, 2.8f * s, ring, 2, 0.05, t});
    for (const char16_t* name : {u"ef061", u"ef044", u"sb020"}) PlaySE(name, 100, t);
    return blue ? 0xC86464C8u : 0xC8C86496u;
}

}  // namespace

void SpawnWindBolt(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float size, std::uint32_t colour, double lifetime,
                   double delay)
{
    const PrimitiveDesc desc(from, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, kEffectPi);
    auto* bolt = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (StartParticle(u"wind_00", bolt, delay) == nullptr) return;
    MoveTo(*bolt, to);
    // The quad starts at a rotation of pi, so reaching -5 pi turns it by -6 pi, which is three
    // full turns backwards.
    bolt->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {-5.0f * kEffectPi});
    bolt->SetChannel(kChannelPivot, AnimOrbit2, EaseLinear, {0.5f, 0.5f});
    Envelope(*bolt, 0.1f, 0.9f);
}

void SpawnBoltStrike(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float scale, bool blue, bool sparks,
                     double flightTime)
{
    const double t = ArrivalSeconds(flightTime);
    // This colour stays only for the spark variant, which ignores the blue flag.
    std::uint32_t boltColour = 0xC8969632u;
    if (sparks)
        SpawnSparkImpact(to, false, 1.0f, kNoStreakAngle, kNoStreakAngle, 3.0f, 2.0f * scale, true, 4, t);
    else
        boltColour = SpawnBallStrike(to, scale, blue, t);
    SpawnWindBolt(from, to, 3.0f, boltColour, t, 0.0);
    PlaySE(u"ef907", 100, 0.0);
}

void SpawnBlueBoltStrike(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float scale, bool sparks, double flightTime)
{
    // Only an exact 0 is replaced; 0.1 or a negative scale is passed on unchanged.
    SpawnBoltStrike(from, to, scale == 0.0f ? 5.0f : scale, true, sparks, flightTime);
}

void SpawnRedKnifeCuts(const D3DXVECTOR3& p) { SpawnKnifeCuts(p, 24, 8.0f, true, 0xC8C83232u, 0.03); }
