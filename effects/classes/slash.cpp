/*
 * Hits are built here from short-lived billboards, flat primitives and tube models: each helper
 * makes one, registers it, then sets the channels that move, scale and fade it over its life. The
 * two effect classes emit over time instead, asking CrossedTicks how many steps a frame has passed
 * and spawning once for each. The free functions below them layer these parts, sounds and effects
 * into complete impacts. Elapsed serves as a start offset throughout: a negative value holds a
 * part back, which is how rings, cones and glows are staggered.
 */
#include "effects/classes/slash.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/thrust.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/slash_impacts.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

constexpr std::int32_t kSlashStreaks = 3;
// The largest float as an angle and a mirror: the spark impact throws no aimed streaks.
constexpr float kUnaimed = 3.4028235e38f;
// 0.3 pi radians a second.
constexpr float kRingTurnRate = 0.9424779f;

}  // namespace

CIbukiSkill1::CIbukiSkill1(const D3DXVECTOR3& position, std::uint32_t colour, float rotation, float length)
    : Position(position), Length(length), Colour(colour), Rotation(rotation)
{
}

bool CIbukiSkill1::Update(double dt)
{
    // A slow frame can pass more than one 0.04 s step, so the loop spawns a streak for each and
    // the spacing does not depend on the frame rate.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        // The streak starts with no width and a height of 3, then stretches to Length while its
        // height shrinks to 0, so it thins into a line as it grows.
        const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, 3.0f), Colour, {0.0f, 0.0f, 1.0f, 1.0f}, Rotation);
        if (CBillboard* streak = StartParticle(u"ball_03", new CBillboard(desc, 0.2, 5))) {
            SizeTo(*streak, Length, 0.0f);
            Envelope(*streak, 0.1f, 0.7f);
        }
        // The count rises even when a streak could not be started, so failures cannot prolong the
        // effect. Returning inside the loop drops further steps of the same frame and keeps the
        // total at three.
        if (++StreaksSpawned == kSlashStreaks) return false;
    }
    return true;
}

CRotateHit::CRotateHit(const D3DXVECTOR3& position, std::uint32_t colour, double duration, float size)
    : Position(position), Size(size), Colour(colour), Duration(duration)
{
    // The rings run for their own 0.6 s whatever Duration is, so with the 0.3 s used in this file
    // they outlast the effect. A size of 9 gives a reach of 12.6.
    SpawnTurningRing(Position, Colour, Size, 1.4f, kRingTurnRate);
    SpawnTurningRing(Position, Colour, Size, 1.4f, -kRingTurnRate);
}

bool CRotateHit::Update(double dt)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    // Swirls due in the frame are spawned before the end test, one unit above the position. A 0.3
    // s duration has room for about twelve.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.025); n > 0; --n) SpawnWhiteSwirl(Position + up, Size);
    return Duration > Elapsed;
}

}  // namespace efEffect

CPrimitive* SpawnSwirlStreak(const D3DXVECTOR3& point, float startSize, float endSize, float rotation,
                             std::uint32_t colour, const D3DXVECTOR3* direction, double lifetime)
{
    const PrimitiveDesc desc(point, D3DXVECTOR2(startSize, startSize), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    const D3DXVECTOR3 facing = direction != nullptr ? *direction : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    // The pointer selects the orientation as well as the facing: a null direction spins about the
    // vertical, while a given one, even straight up, uses the turn-towards mode.
    auto* streak = new CPrimitive(desc, 5, direction != nullptr ? kOrientTurnTowards : kOrientSpin, facing, lifetime);
    if (RegisterTexturedPrimitive(u"wind_00", streak) == nullptr) return nullptr;
    SizeTo(*streak, endSize, endSize, EaseSquare);
    Envelope(*streak, 0.3f, 0.7f);
    return streak;
}

namespace {

// A growing flash of the texture that starts after the delay.
void SpawnSlashFlash(std::u16string_view texture, const D3DXVECTOR3& p, double lifetime, float size,
                     std::uint32_t colour, double delay)
{
    auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), lifetime, 5);
    if (StartParticle(texture, flash, delay) == nullptr) return;
    SizeTo(*flash, size, size, EaseSqrt);
    Envelope(*flash, 0.0f, 0.7f);
}

void SpawnImpactRings(const D3DXVECTOR3& p, float size)
{
    // The three rings start at 0, 0.05 and 0.1 s, from elapsed times of 0, -0.05 and -0.1. A ring
    // that was not made is skipped.
    for (int k = 0; k < 3; ++k)
        if (CBillboard* ring = NewBillboard(u"circle_30", p, 0.3, 1.5f * size, 0x64C86496u, 5)) ring->Elapsed = -0.05 * k;
    SpawnHitStreaks(p, 0xC8C85032u, size, 16, 1.0f, 1.0, 0.0);
    SpawnTealImpactStreaks(p, size, 0.0f);
    SpawnRingFlash(p, 0xC8C86432u, size, 2, 1.0f, 0.0);
}

// Start and end state of one cone. The callers give negative heights in scale and endScale, which
// mirror the tube along its axis; changing the sign would turn the cone round.
struct cone_path_t {
    D3DXVECTOR3 from;
    D3DXVECTOR3 to;
    D3DXVECTOR3 scale;
    D3DXVECTOR3 endScale;
    D3DXVECTOR3 axis;
    double duration;
};

// A red cone shooting along its path, white-hot at its base.
void SpawnShootingCone(const cone_path_t& path, double delay)
{
    EffectModelDesc desc;
    desc.position = path.from;
    desc.scale = path.scale;
    desc.colour0 = WithAlpha(0xFFFF6446u, 0);
    desc.colour1 = WithAlpha(0xFFFF6446u, 150);
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    CEffectModel* cone = NewAxisTube(path.duration, desc, {32, 1.2f, 0.0f}, u"effect06", path.axis);
    if (cone == nullptr) return;
    // Only end values go into the channels; the starting position and scale are the ones put in
    // desc above. Square-root easing makes the cone leave fast and slow down.
    cone->Channels[kModelPosition] = {AnimLerp3, {EaseSqrt, 0}, {path.to.x, path.to.y, path.to.z}, {}};
    cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {path.endScale.x, path.endScale.y, path.endScale.z}, {}};
    FadeModel(*cone, 0.1f, 0.7f);
    RampModel(*cone, 0xFFE6B4u, 0xC83232u);
    cone->Elapsed = -delay;
}

}  // namespace

void SpawnGlowBall(const D3DXVECTOR3& p, float size, std::uint32_t colour)
{
    for (int i = 0; i < 32; ++i) {
        const float e = kEffectTwoPi * DrawBelowOne();
        const float z = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(e, z);
        // The square root favours larger distances: a draw of 0.25 already gives half the maximum.
        // At size 6, q reaches 4.8, and such a glow moves from 2.4 to 4.32 units out.
        const float q = std::sqrt(DrawUnit()) * size * 0.8f;
        // The glow's width is absolute, so a larger size spreads the ball without enlarging its
        // glows.
        const float w = DrawBetween(0.15f, 1.2f);
        auto* glow = new CBillboard(PrimitiveDesc(p + d * (0.5f * q), D3DXVECTOR2(0.5f * w, 0.5f * w), colour), 0.4, 5);
        if (StartParticle(u"ball_02", glow) == nullptr) continue;
        MoveTo(*glow, p + d * (0.9f * q));
        SizeTo(*glow, w, w, EaseSqrt);
        Envelope(*glow, 0.1f, 0.7f);
        glow->Elapsed = RandomBetween(0.0, -0.2);
    }
}

void SpawnSlashHit(const D3DXVECTOR3& point, float rotation)
{
    SpawnBlueImpactStreaks(point, 6.0f, 0.0f);
    SpawnRingFlash(point, 0xC85A5AE6u, 6.0f, 2, 1.0f, 0.0);
    for (int k = 0; k < 2; ++k) SpawnSlashFlash(u"hit1", point, 0.2, 12.0f, 0xA06464C8u, 0.05 * k);
    SpawnBallSpray(point, 0xC8C86432u, 6.0f, 0.0);
    // The pointer is not kept, here or in the other spawners, so nothing in them can stop or
    // delete the effect once it is made.
    new efEffect::CIbukiSkill1(point, 0x786464C8u, rotation, 70.0f);
}

void SpawnSkillImpact(const D3DXVECTOR3& point, bool variant, float size, float length, float rotation)
{
    SpawnBallSpray(point, variant ? 0xC8969632u : 0xC8C86432u, size, 0.0);
    // The variant swaps only this middle layer and the colours; the spray, glow ball and slash are
    // common to both.
    if (variant)
        SpawnSparkImpact(point, true, 0.5f * size, efEffect::kUnaimed, efEffect::kUnaimed, 3.0f, size, true, 4, 0.0);
    else
        SpawnImpactRings(point, size);
    SpawnGlowBall(point, size, variant ? 0xC8969632u : 0xC8C85032u);
    new efEffect::CIbukiSkill1(point, variant ? 0x78969632u : 0x78C85032u, rotation, length);
}

void SpawnSkillImpactSmall(const D3DXVECTOR3& point, bool variant, float size)
{
    // The slash length stays at 40 whatever the size, so scaling the impact does not scale its
    // streaks.
    SpawnSkillImpact(point, variant, size == 0.0f ? 6.0f : size, 40.0f, -0.1f);
}

void SpawnSkillImpactLarge(const D3DXVECTOR3& point, bool variant, float size)
{
    // The default is settled before anything is spawned because every layer scales from s: 12
    // gives spark balls of 4.2, rings of 24 and a flash of 48.
    const float s = size == 0.0f ? 12.0f : size;
    SpawnSparkBalls(point, 0.35f * s);
    for (int k = 0; k < 2; ++k)
        if (CBillboard* ring = NewBillboard(u"circle_11", point, 0.4, 2.0f * s, variant ? 0x64969632u : 0x64C85032u, 5))
            ring->Elapsed = -0.05 * k;
    NewBillboard(u"circle_04", point, 0.4, 4.0f * s, 0x64FFFFFFu, 5);
    PlaySE(u"ef061", 100, 0.0);
    PlaySE(u"sb006", 100, 0.0);
    SpawnSkillImpact(point, variant, s, 80.0f, -0.1f);
}

void SpawnRotateHit(const D3DXVECTOR3& point)
{
    PlaySE(u"ef073", 100, 0.0);
    PlaySE(u"ef810", 100, 0.0);
    new efEffect::CRotateHit(point, 0xC8C83232u, 0.3, 9.0f);
}

void SpawnPiercingCones(const D3DXVECTOR3& point, const D3DXVECTOR3& direction, double delay)
{
    D3DXVECTOR3 d;
    // Normalizing makes 7.5 and 30 true distances, so the length of the direction passed in does
    // not matter, but it must not be zero or the cones have no path.
    D3DXVec3Normalize(&d, &direction);
    const cone_path_t path{point + d * 7.5f, point + d * 30.0f, {4.5f, -7.5f, 4.5f}, {0.0f, -30.0f, 0.0f}, d, 0.25};
    // With a delay of 0.2 the cones start at 0.2 and 0.3 s. Each stretches from 7.5 to 30 long
    // while its width narrows from 4.5 to nothing.
    for (int k = 0; k < 2; ++k) SpawnShootingCone(path, 0.1 * k + delay);
    PlaySE(u"ef044", 100, delay);
}

void SpawnRotateHitBurst(const D3DXVECTOR3& point, bool variant)
{
    // The offsets trace a level square, not a circle: the corners lie about 7.07 units from the
    // point and the side centres 5.
    static const D3DXVECTOR3 kOffsets[8] = {{5.0f, 0.0f, 0.0f},  {5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, -5.0f},
                                            {-5.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f},  {5.0f, 0.0f, 5.0f}};
    // The index wraps after eight, so burst 8 returns to the first offset with a time of -0.16,
    // and the last burst gets -0.3.
    for (int i = 0; i < 16; ++i) SpawnEruption(point + kOffsets[i % 8], false, 3.0f, 6.0f, variant, 0.3, -0.02 * i);
    for (const char16_t* sound : {u"ef060", u"ef061", u"ef073", u"ef810"}) PlaySE(sound, 100, 0.0);
    new efEffect::CRotateHit(point, variant ? 0xC8C86432u : 0xC86464C8u, 0.3, 12.0f);
}

void SpawnConeVolley(const D3DXVECTOR3& point, float angle)
{
    PlaySE(u"ef073", 100, 0.0);
    PlaySE(u"ef810", 100, 0.0);
    PlaySE(u"ef703", 100, 0.0);
    // Angle 0 points along +z and a quarter turn along +x. The vector already has length 1, so it
    // needs no normalizing.
    const D3DXVECTOR3 v(std::sin(angle), 0.0f, std::cos(angle));
    const cone_path_t path{point + v * 6.0f, point + v * 18.0f, {0.0f, -24.0f, 0.0f}, {3.6f, -6.0f, 3.6f}, v, 0.3};
    for (int i = 0; i < 4; ++i) SpawnShootingCone(path, 0.08 * i);
    PlaySE(u"ef044", 100, 0.0);
    new efEffect::CRotateHit(point, 0xC8C83232u, 0.3, 12.0f);
}

void SpawnTurningRing(const D3DXVECTOR3& p, std::uint32_t colour, float size, float reach, float rate)
{
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {0.0f, 0.15f * size, 0.0f};
    desc.colour0 = desc.colour1 = colour;
    desc.uv = {0.0f, 0.01f, 6.0f, 1.0f};
    auto* ring = new CEffectModel(0.6, desc, 5);
    // A ring that failed to register has no other owner and is deleted here. After this test it
    // must not be deleted by this function, even when the mesh fails.
    if (!ring->Registered()) {
        delete ring;
        return;
    }
    ring->CullBack = false;
    // A ring whose mesh cannot be built still runs its time, showing nothing.
    if (!ring->Model.CreateTube(32, 1.2f, 0.65f)) return;
    LoadEffectTexture(ring->Texture, u"effect01");
    ring->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {reach * size, 0.15f * size, reach * size}, {}};
    FadeModel(*ring, 0.0f, 0.35f);
    // The drift adds the rate over time rather than aiming at an end angle: about 0.57 radians
    // over the ring's 0.6 s.
    ring->Channels[kModelAngle] = {AnimDrift1, {EaseLinear, 0}, {rate}, {}};
    // Both alphas are replaced, so the alpha byte of the colour argument does not stay in the base
    // colours.
    ring->Base.colour0 = WithAlpha(ring->Base.colour0, 255);
    ring->Base.colour1 = WithAlpha(ring->Base.colour1, 50);
}

CPrimitive* SpawnWhiteSwirl(const D3DXVECTOR3& point, float size)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t r = NextRandom();
    const double lifetime = 0.35 + 0.15000000000000002 * Random01();
    const float w = DrawBetween(0.8f, 1.7f) * size;
    const float a = kEffectTwoPi * DrawUnit();
    // The remainder is 0 to 49, giving an alpha of 100 to 149.
    return SpawnSwirlStreak(point, 1.0f, w, a, WithAlpha(0xFFFFFFu, 100u + r % 50u), &up, lifetime);
}
