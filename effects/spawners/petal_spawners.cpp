/*
 * Builds petal, leaf and thrust effects by repeating small bursts with growing delays. The flurry
 * runs its wave helper around a ring, the storm combines showers with individually animated
 * leaves, and the slash stacks petal bursts over a rotating blow. The thrust streak times its hit
 * to the middle of the streak's flight. Delays go in as arguments where a spawner takes one and
 * are otherwise set as a negative Elapsed.
 */
#include "effects/spawners/petal_spawners.h"

#include <cmath>

#include "effects/classes/knife_skill.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/sakura.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/burst_pieces.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/hit_spawners.h"

namespace {

// Both tables are indexed by the same i % 4 and hold the same colours at two alphas, so they must
// keep equal length and order.
constexpr std::uint32_t kFlurryBright[] = {0xF0C86496u, 0xF0643296u, 0xF0C83232u, 0xF0FFFFFFu};
constexpr std::uint32_t kFlurrySoft[] = {0x96C86496u, 0x96643296u, 0x96C83232u, 0x96FFFFFFu};

// Two "hit1" flashes popping up to the size, the second 0.05 s after the first.
void SpawnHitFlashPair(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    for (int j = 0; j < 2; ++j) {
        auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), 0.2, 5);
        if (StartParticle(u"hit1", flash, delay + 0.05 * j) == nullptr) continue;
        SizeTo(*flash, size, size, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
}

void SpawnFlurryWave(const D3DXVECTOR3& p, int i)
{
    const double t = 0.03 * i;
    const std::uint32_t bright = kFlurryBright[i % 4];
    const std::uint32_t soft = kFlurrySoft[i % 4];
    const float a = kEffectTwoPi * DrawUnit();
    // The wave's centre lies on a ring of radius 11.2 around the point, 5.6 above it. Everything
    // else in the wave is placed from q.
    const D3DXVECTOR3 q(p.x + 11.2f * std::cos(a), p.y + 5.6f, p.z + 11.2f * std::sin(a));
    SpawnHitFlashPair(q, bright, 16.0f, t);
    SpawnHitBurst(q, 0xC8C86432u, 0.1f, 8.0f, 1.0, t);
    SpawnHitStreaks(q, soft, 6.4f, 16, 0.7f, 0.8, t);
    auto* cut = new efEffect::CKnifeSkill(q, 60.0f, soft, kEffectTwoPi * DrawUnit(), 0.7f);
    // The knife cut is constructed without a delay, so its wait is set here to keep it in step
    // with the rest of the wave.
    cut->Elapsed = -t;
    new efEffect::CSakura(u"sakura", q + D3DXVECTOR3(0.0f, 1.6f, 0.0f), 0.4f, bright, 16.0f, 20, q.y - 8.0f, 5, false,
                          2.0, t);
    PlaySE(u"ef908", 100, t);
}

// Radians; a negative angle is folded into the turn before the mirror flips it.
float ThrustStreakAngle(float angleDegrees, float mirror)
{
    // -30 becomes 330, and a negative mirror turns that into 30, or about 0.52 radians. Only one
    // turn is added, so angles below -360 stay negative at this step.
    float angle = angleDegrees < 0.0f ? angleDegrees + 360.0f : angleDegrees;
    if (mirror < 0.0f) angle = 360.0f - angle;
    return angle * kEffectPi / 180.0f;
}

// A leaf from a point on the ring round p, curving over the top and down through the far side,
// its width flipping as it turns; even leaves pale, odd ones red.
void SpawnStormLeaf(const D3DXVECTOR3& p, int i)
{
    constexpr float kStormSize = 6.0f;
    const double lifetime = 0.7 * UniformReal({0.9, 1.1});
    const float a = kEffectTwoPi * DrawUnit();
    const float r = DrawBetween(0.9f, 1.1f);
    const float v = DrawBetween(-0.2f, 0.2f);
    const float w = DrawBetween(0.075f, 0.125f);
    const float rotation = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 offset(3.0f * kStormSize * r * std::cos(a), kStormSize * v, 3.0f * kStormSize * r * std::sin(a));
    const float side = kStormSize * w;
    const PrimitiveDesc desc(p + offset, D3DXVECTOR2(side, side), i % 2 == 0 ? 0xC8FFFFFFu : 0xFFC83232u,
                             {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* leaf = new CPrimitive(desc, 3, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    const bool registered = RegisterTexturedPrimitive(u"maple", leaf) != nullptr;
    // Both values are drawn before the registration check, so a leaf that fails to start uses up
    // as many draws here as one that succeeds.
    const float flip = DrawUnit();
    const float turn = DrawUnit();
    if (!registered) return;
    // Subtracting the offset puts the end on the opposite side: an offset of (18, 0.6, 0) ends at
    // (-18, -12.6, 0) from p.
    const D3DXVECTOR3 below = p - offset - D3DXVECTOR3(0.0f, 12.0f, 0.0f);
    leaf->SetChannel(kChannelPosition, AnimCurve3, EaseSqrt, {p.x, p.y + 12.0f, p.z}, {below.x, below.y, below.z});
    leaf->SetChannel(kChannelSize, AnimRushSettle2B, EaseLinear, {0.0f, side},
                     {(0.6f * turn - 0.3f) * kEffectPi, (16.0f * flip - 8.0f) * kEffectPi});
    Envelope(*leaf, 0.03f, 0.9f);
    leaf->Elapsed = -0.005 * i;
}

}  // namespace

void SpawnSakuraSlash(const D3DXVECTOR3& p)
{
    SpawnRingedRotateBlow(p, 22.5f, 0x64C86496u, 2.0f, 6.0f, false);
    for (int i = 0; i < 8; ++i) {
        // Each burst sits 0.9 higher and starts 0.07 s later than the one below; the last is 6.3
        // up at 0.49 s.
        const float lift = 0.9f * static_cast<float>(i);
        new efEffect::CSakura(u"sakura", p + D3DXVECTOR3(0.0f, lift, 0.0f), 0.3996f, 0xF0C86496u, 14.4f, 40,
                              p.y + lift - 6.0f, 5, false, 1.5, 0.07 * i);
    }
}

void SpawnSakuraFlurry(const D3DXVECTOR3& p)
{
    for (int i = 0; i < 24; ++i) SpawnFlurryWave(p, i);
}

void SpawnThrustStreak(const D3DXVECTOR3& p, float size, float angleDegrees, float mirror, float reach, double delay)
{
    const float s = size;
    SpawnFlashWave(p, {u"circle_11", 0.4, 2.6f * s, 0x50644BC8u, 1, 0.0, delay});
    const float theta = ThrustStreakAngle(angleDegrees, mirror);
    // Angle 0 points along +y and 90 degrees along +x in world axes; the camera does not turn this
    // vector, unlike ScreenDirection in the slash impacts.
    const D3DXVECTOR3 v(std::sin(theta), std::cos(theta), 0.0f);
    // Half the flight path: size 1 and reach 2 give 15, so the streak runs from 15 units before
    // the point to 15 beyond it.
    const float length = 5.0f * (s + reach);
    const PrimitiveDesc desc(p - v * length, D3DXVECTOR2(0.03f * s, 0.03f * s * reach), 0xC86464C8u,
                             {0.0f, 0.0f, 1.0f, 1.0f}, theta + kEffectPi);
    auto* streak = new CPrimitive(desc, 5, kOrientTurnTowards, v, 0.2);
    streak->FaceCamera = true;
    if (StartParticle(u"ball_03", streak, delay) != nullptr) {
        MoveTo(*streak, p + v * length);
        SizeTo(*streak, 0.15f * s, 2.0f * s * reach);
    }
    const float s2 = 0.7f * s;
    // Half of the streak's 0.2 s life, when a steadily moving streak is passing the point.
    // Changing that lifetime means changing this offset too.
    const double d2 = delay + 0.1;
    SpawnHitFlashPair(p, 0xC86464C8u, 2.0f * s2, d2);
    SpawnHitBurst(p, 0xC83264C8u, 0.1f, s2, 1.0, d2);
    SpawnHitStreaks(p, 0x643250C8u, 1.2f * s2, 16, 0.7f, 0.8, d2);
    PlaySE(u"ef908", 100, d2);
    PlaySE(u"ef703", 100, d2);
}

void SpawnMapleStorm(const D3DXVECTOR3& p)
{
    // The size 6 here and in the showers matches kStormSize in SpawnStormLeaf; change them
    // together to keep the parts in proportion.
    SpawnFireSpiral(p, 6.0f);
    for (int k = 0; k < 5; ++k)
        SpawnMapleShower(D3DXVECTOR3(p.x, p.y + 1.2f * static_cast<float>(k), p.z), 6.0f, 0.6 + 0.15 * k);
    for (int i = 0; i < 100; ++i) SpawnStormLeaf(p, i);
}
