/*
 * Composes heavy hit effects from many small primitives, each started by one call and then left to
 * run. The public functions lay out the positions, sizes and sounds, while the helpers create
 * single rings, streaks, lightning runs and stones. Timing is set per particle through Elapsed: a
 * negative value holds it back, and random ones spread a crowd of particles over time. Lengths are
 * mostly multiples of the size argument, so an effect scales as a whole. Helpers that can get null
 * from a spawner check it before setting anything.
 */
#include "effects/spawners/impact_bursts.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/smoke.h"
#include "effects/classes/thrust.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace {

constexpr double kTripleStep = 0.025;
constexpr std::uint32_t kRockColour = 0xC8F08C46u;

// Two small rings, the second 0.08 s later, and a large white one, all facing the direction
// (flat without one).
void SpawnFlashRings(const D3DXVECTOR3& p, float small, float large, std::uint32_t colour, const D3DXVECTOR3* facing)
{
    // The first ring starts at once and the second at -0.08. A ring that could not be made is
    // skipped without stopping the others.
    for (int i = 0; i < 2; ++i)
        if (CPrimitive* ring = NewPrimitive(u"circle_11", p, 0.4, small, colour, facing)) ring->Elapsed = -0.08 * i;
    NewPrimitive(u"circle_04", p, 0.4, large, 0x64FFFFFFu, facing);
}

void PlayAll(std::initializer_list<const char16_t*> sounds)
{
    for (const char16_t* sound : sounds) PlaySE(sound, 100, 0.0);
}

// An upright streak at x, its long axis kept vertical while it faces the camera.
CPrimitive* NewUprightStreak(std::u16string_view texture, const D3DXVECTOR3& x, const D3DXVECTOR2& size,
                             std::uint32_t colour, double lifetime)
{
    auto* streak = new CPrimitive(PrimitiveDesc(x, size, colour), 5, kOrientSpin, kWorldUp, lifetime);
    // After a null the streak is not touched again, and callers must check for it. The orientation
    // settings below replace the spin mode given to the constructor.
    if (RegisterTexturedPrimitive(texture, streak) == nullptr) return nullptr;
    streak->Orientation = kWorldUp;
    streak->OrientMode = kOrientTurnTowards;
    streak->FaceCamera = true;
    return streak;
}

void SpawnLightningRunOut(const D3DXVECTOR3& p, float s)
{
    // The run lasts 0.2 to 0.35 s.
    const double lifetime = 0.2 + 0.14999999105930328 * DrawUnit();
    const float jitter = (0.1f * DrawUnit() + 0.1f) * s;
    const float width = (0.03f * DrawUnit() + 0.03f) * s;
    // Drawn in its own statement so that the first draw is surely the first angle; two draws
    // inside one argument list would have no fixed order.
    const float endPitch = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 end = p + DirectionFromAngles(endPitch, kEffectTwoPi * DrawBelowOne()) * (2.0f * s);
    const float bendPitch = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 bendWay = DirectionFromAngles(bendPitch, kEffectTwoPi * DrawBelowOne());
    // Goes from s / 3 at a draw of 0 down to s / 4 at 1. With s = 12 the middle is pushed 4 to 3
    // units off the straight line.
    const float bend = s / 3.0f + (s / 4.0f - s / 3.0f) * DrawUnit();
    const D3DXVECTOR3 middle = (p + end) * 0.5f + bendWay * bend;
    CLightningRun* run = NewLightningRun(u"thunder_00", p, 0.4f, middle, end, width, jitter, 20, lifetime);
    if (run == nullptr) return;
    // Without the depth test the run is not hidden by things standing in front of it.
    run->DepthTest = false;
    // Starts are spread over 0.8 s, so the runs of one burst flicker in turn instead of flashing
    // together.
    run->Elapsed = -0.8 * Random01();
}

void SpawnRedStreak(const D3DXVECTOR3& p, float s)
{
    const float a = kEffectTwoPi * DrawBelowOne();
    // The distance runs from s down to half of s, so no streak rises straight out of the centre.
    const float r = s + DrawUnit() * (0.5f * s - s);
    const D3DXVECTOR3 x = p + D3DXVECTOR3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    CPrimitive* streak = NewUprightStreak(u"ball_03", x, {0.03f * s, 0.25f * s}, 0xC8C83232u, 0.5);
    if (streak == nullptr) return;
    // The width target equals the starting width; only the height changes, to double.
    SizeTo(*streak, 0.03f * s, 0.5f * s);
    MoveTo(*streak, x + kWorldUp * (6.0f * s));
    Envelope(*streak, 0.2f, 0.7f);
    streak->DepthTest = false;
    streak->Elapsed = -0.8 * Random01();
}

void SpawnOrangeStreak(const D3DXVECTOR3& p, float s)
{
    const double lifetime = 0.3 + 0.15000000000000002 * Random01();
    const float width = (0.04f * DrawUnit() + 0.02f) * (s / 2.0f);
    const float height = (0.8f * DrawUnit() + 0.8f) * (s / 2.0f);
    const float a = kEffectTwoPi * DrawBelowOne();
    // From 1.4 s down to 0.7 s, which reaches further out than the red streaks.
    const float r = 1.4f * s + DrawUnit() * (0.7f * s - 1.4f * s);
    const D3DXVECTOR3 x = p + D3DXVECTOR3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    const float k = 0.6f + 0.39999998f * DrawUnit();
    // Adding 0.5 before the cast rounds to the nearest step: k = 0.75 gives 191.75, stored as 191.
    // From 1 upward the alpha is held at 255, so it cannot spill out of its byte when shifted.
    const std::uint32_t alpha = k >= 1.0f ? 255u : static_cast<std::uint32_t>(255.0f * k + 0.5f);
    CPrimitive* streak = NewUprightStreak(u"effect06", x, {width, height}, (alpha << 24) | 0xC85032u, lifetime);
    if (streak == nullptr) return;
    MoveTo(*streak, x + kWorldUp * ((3.0f + 1.5f * DrawUnit()) * s));
    Envelope(*streak, 0.2f, 0.8f);
    streak->Elapsed = -0.8 * Random01();
}

// A stone thrown from `from` to `to`, turned by the spin, fading in and out, after a random delay.
void ThrowStone(const D3DXVECTOR3& from, float size, float spin, double lifetime, const D3DXVECTOR3& to)
{
    const PrimitiveDesc desc(from, D3DXVECTOR2(size, size), kRockColour, {0.0f, 0.0f, 1.0f, 1.0f}, spin);
    CBillboard* stone = StartParticle(u"stone_01", new CBillboard(desc, lifetime, 5));
    if (stone == nullptr) return;
    MoveTo(*stone, to, EaseSqrt);
    Envelope(*stone, 0.1f, 0.7f);
    // Set after StartParticle, so this random wait of up to 0.2 s is the one that counts.
    stone->Elapsed = -0.2 * Random01();
}

}  // namespace

double SpawnTripleImpact(const D3DXVECTOR3& p, std::uint32_t colour, float size, float angle, std::uint32_t flashColour)
{
    const D3DXVECTOR3 d = FacingLineOffset(angle, 0.6f * size);
    // The offset d is subtracted for the first burst and added for the third, so the hits run
    // along the line through p. For size 10 their sizes are 11, 8 and 6.
    SpawnImpactBalls(p - d, colour, 1.1f * size, angle, flashColour, 1.0f, true, 0.0);
    SpawnImpactBalls(p, colour, 0.8f * size, angle, flashColour, 1.0f, true, kTripleStep);
    SpawnImpactBalls(p + d, colour, 0.6f * size, angle, flashColour, 1.0f, true, 2.0 * kTripleStep);
    // This is when the middle burst starts; the third comes at twice that, 0.05 s.
    return kTripleStep;
}

void SpawnSpiralSlash(const D3DXVECTOR3& p, float size, float angle)
{
    const float s = size;
    // The sign alone decides which way the arms wind: a negative cosine gives 1, otherwise -1.
    const float sign = std::cos(angle) < 0.0f ? 1.0f : -1.0f;
    // Read once before the loops, so the whole spiral lies in a single plane.
    const D3DXMATRIX view = EffectViewFrame();
    for (int i = 0; i < 40; ++i) {
        // t stops at 39 / 40, so the arms end at 1.95 s out, after nearly half a turn, and the
        // last puffs start at about 0.59 s. At step 0 the radius is zero and four puffs share the
        // centre.
        const float t = static_cast<float>(i) / 40.0f;
        const float r = 2.0f * s * t;
        const double delay = 0.5 * t + 0.1;
        const float base = kEffectPi * t * sign;
        for (int j = 0; j < 4; ++j) {
            const float a = static_cast<float>(j) * kEffectPi / 2.0f + base;
            const D3DXVECTOR3 arm(std::sin(a), std::cos(a), 0.0f);
            D3DXVECTOR3 w;
            // Transformed as a direction, so the view frame turns the arm without adding any
            // translation; p supplies the position.
            D3DXVec3TransformNormal(&w, &arm, &view);
            if (CBillboard* puff = SpawnSpreadSmoke(p + w * r, 0xC8C85032u, 0.3, 0.3f * s, false, 0.0, 5.0f, 5))
                puff->Elapsed = -delay;
        }
    }
    // The impact starts at once, while the first puffs wait 0.1 s. The returned step then delays
    // the streaks and sparks.
    const double after = SpawnTripleImpact(p, 0x8CC85032u, s, angle, 0xC8C85032u);
    SpawnBallStreaks(p, 0x8CC86432u, 0.15f, 1.1f * s, 8, 0.6, after);
    SpawnHitSparks(p, 0xF0C83232u, 1.2f * s, 12, 0.5f, 0.8, after);
    PlayAll({u"sb020", u"sb023", u"ef063", u"ef064"});
}

void SpawnSkillHitSmoke(const D3DXVECTOR3& p, float size)
{
    SpawnSkillHitPillar(p, size, 0.0);
    for (int i = 0; i < 2; ++i) {
        auto* smoke = new efEffect::CSmoke(p + D3DXVECTOR3(0.0f, size / 8.0f, 0.0f), size, 0x50F0F0F0u, nullptr, 0.012, 1.0f,
                                           0.0f);
        // A positive value skips ahead, unlike the negative ones used elsewhere as a wait.
        smoke->Elapsed = 0.2;
    }
}

void SpawnThunderBurst(const D3DXVECTOR3& p, float size)
{
    const float s = size;
    SpawnFlashRings(p, 2.0f * s, 4.0f * s, 0x646464C8u, nullptr);
    // The pointer is dropped, so nothing in this function can reach or delete the object
    // afterwards.
    new efEffect::CRotateAttack(p, 0xC83232C8u, 0xC83241C8u, 0xC83232C8u, 1.3, s / 3.0f, s);
    NewThunderBall(p, 0.9f * s, 0.7f, true, 1.5);
    // With a wait of up to 0.8 s and a life of up to 0.35 s, the last run is over by 1.15 s.
    for (int i = 0; i < 30; ++i) SpawnLightningRunOut(p, s);
    PlayAll({u"ef060", u"ef073", u"ef704", u"ef810"});
    // The repeats at 0.3 and 0.6 s carry the sound through the time in which the runs appear.
    PlaySE(u"ef810", 100, 0.3);
    PlaySE(u"ef810", 100, 0.6);
    PlayAll({u"ef933", u"ef153", u"ef930b"});
}

void SpawnRotateBlowBurst(const D3DXVECTOR3& p, float size)
{
    const float s = size;
    SpawnFlashRings(p, 3.75f * s, 7.5f * s, 0x64C86432u, nullptr);
    new efEffect::CRotateBlow(p, s / 3.0f, s, false, 0.9);
    // Red streaks can start as late as 0.8 s and live 0.5 s, so this part lasts up to 1.3 s.
    for (int i = 0; i < 40; ++i) SpawnRedStreak(p, s);
    for (int i = 0; i < 40; ++i) SpawnOrangeStreak(p, s);
    PlayAll({u"ef909", u"ef933", u"ef044", u"ef703", u"ef061", u"ef810"});
    PlaySE(u"ef810", 100, 0.3);
    PlayAll({u"ef931", u"ef077"});
}

void SpawnRockThrust(const D3DXVECTOR3& p, float size, float angle)
{
    const float s = size;
    // Angle 0 points along +z and a quarter turn along +x; the height is always 0.
    const D3DXVECTOR3 way(std::sin(angle), 0.0f, std::cos(angle));
    // Turns the y axis onto the way. The circle drawn flat around y below then becomes a ring
    // around the direction of flight.
    const D3DXMATRIX turn = RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), way);
    for (int i = 0; i < 12; ++i) {
        const float z = (0.05f - 0.030000001f * DrawUnit()) * s;
        const double lifetime = 0.4 + 0.09999999999999998 * Random01();
        const float phi = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 around(0.6f * s * std::cos(phi), 0.0f, 0.6f * s * std::sin(phi));
        D3DXVECTOR3 u;
        D3DXVec3TransformCoord(&u, &around, &turn);
        const float spin = kEffectTwoPi * DrawUnit();
        const float reach = (1.2f * DrawUnit() + 1.2f) * s;
        // The ring offset is in both the start and the target, so the stones fly parallel to each
        // other, 1.2 to 2.4 sizes far.
        ThrowStone(p + u, z, spin, lifetime, p + u + way * reach);
    }
    for (int i = 0; i < 12; ++i) {
        // These stones are larger and burst outward from p itself: for size 10 they are 0.7 to 2
        // across and fly 8 to 12 units.
        const float z = (0.13f * DrawUnit() + 0.07f) * s;
        const double lifetime = 0.4 + 0.09999999999999998 * Random01();
        const float spin = kEffectTwoPi * DrawUnit();
        const float phi = kEffectTwoPi * DrawBelowOne();
        const float k = 0.8f + 0.40000004f * DrawUnit();
        ThrowStone(p, z, spin, lifetime, p + D3DXVECTOR3(std::sin(phi), std::cos(phi), 0.0f) * (k * s));
    }
    SpawnFlashRings(p, 2.0f * s, 4.0f * s, 0x64C86432u, &way);
    efCatalogue::SpawnSparkBurst(p, 0, s);
    new efEffect::CHitThrust2(p, way, false, 0.5f * s);
    PlayAll({u"ef703", u"ef095", u"ef704", u"ef933", u"ef061", u"ef806", u"ef060", u"ef073", u"ef803"});
}
