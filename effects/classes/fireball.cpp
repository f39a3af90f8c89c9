/*
 * Casts a fireball by scheduling its parts at launch. One arrival time, made usable by
 * ArrivalSeconds, goes to the ball, the target fires and the impact sounds, so they meet without
 * the ball reporting that it has landed. The effect object itself just lays smoke along the
 * straight line the ball follows; the ball is a particle of its own.
 */
#include "effects/classes/fireball.h"

#include "effects/classes/fire_shot.h"
#include "effects/classes/molotov.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr double kSmokeTick = 0.025;

// The two shine colours leave the top byte at zero, while the fire and ball colours carry their
// alpha there.
struct fireball_colours_t {
    std::uint32_t shineStart;
    std::uint32_t shineEnd;
    std::uint32_t fire1;
    std::uint32_t fire2;
    std::uint32_t ball;
};

fireball_colours_t FireballColours(std::int32_t element)
{
    switch (element) {
    case 1: return {0xC86432u, 0xC83232u, 0xA0C85032u, 0xC8F0321Fu, 0xC8C85032u};
    case 4: return {0x969632u, 0xC86432u, 0x78969632u, 0xC8FFD700u, 0x96969632u};
    case 5: return {0xC86496u, 0x643296u, 0x78C86496u, 0xC8C86496u, 0x96C86496u};
    case 7: return {0x6464C8u, 0x3232C8u, 0x786464C8u, 0xC81F32F0u, 0x966464C8u};
    default: return {0xFFFFFFu, 0xFFFFFFu, 0x78FFFFFFu, 0xC8FFFFFFu, 0x96FFFFFFu};
    }
}

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

// Eight puffs thrown forward out of the muzzle, spread about the aim.
void SpawnMuzzleSmoke(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float s, std::uint32_t colour)
{
    const D3DXVECTOR3 aim = Normalised(target - start);
    const float yaw = kEffectTwoPi * DrawUnit();
    const float pitch = kEffectTwoPi * DrawUnit();
    // Drawn once per shot, so the eight puffs lean off the aim together; the jitter in the loop
    // then parts them. The aim weighs three times as much as a random direction of length 1, which
    // can bend it by about 19.5 degrees at most.
    const D3DXVECTOR3 spread = Normalised(aim * 3.0f + DirectionFromAngles(pitch, yaw));
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 jitter = RandomDirection();
        const D3DXVECTOR3 velocity = Normalised(spread * 3.0f + jitter) * (DrawUnit() + 2.0f);
        SpawnSmokeBillow(start, colour, DrawBetween(0.3f, 0.4f) * s, &velocity, 0.4);
    }
}

void StartTargetFire(const D3DXVECTOR3& at, std::int32_t drops, float w, const fireball_colours_t& c, double delay)
{
    auto* fire = new CFire(at, 0.5f, 12.0f, drops, c.fire1, c.fire2, false, 0.03, 1.6, w, w);
    // The fire exists from launch on but its clock starts below zero, so it begins after the
    // delay.
    fire->Elapsed = -delay;
}

// Fires on the target and, after the first, beside it in both directions along z, 0.15 s apart.
void SpawnTargetFires(const D3DXVECTOR3& target, float s, const fireball_colours_t& c, double t)
{
    // The centre fire starts at t, larger than the others and the one with drops. Those at 7 to
    // each side follow at t + 0.15 and those at 14 at t + 0.3; the distances do not grow with s.
    StartTargetFire(target, 18, 4.0f * s / 3.0f, c, t);
    for (int i = 1; i < 3; ++i) {
        const D3DXVECTOR3 side(0.0f, 0.0f, 7.0f * static_cast<float>(i));
        StartTargetFire(target + side, 0, s, c, t + 0.15 * i);
        StartTargetFire(target - side, 0, s, c, t + 0.15 * i);
    }
}

}  // namespace

CFireball::CFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour, double flightTime,
                     float size)
    : CEffect(0.0),
      flightTime_(ArrivalSeconds(flightTime)),
      start_(start),
      target_(target),
      size_(size),
      colour_(colour)
{
    auto* ball = new CBBAfter(PrimitiveDesc(start, D3DXVECTOR2(size, size), colour), flightTime_, 5);
    // If the ball cannot be registered its motion is skipped, but the sounds, the smoke trail and
    // the flight time go on as usual.
    if (RegisterTexturedPrimitive(u"smoke", ball) != nullptr) {
        MoveTo(*ball, target);
        SizeTo(*ball, 0.0f, 0.0f);
        Envelope(*ball, 0.1f, 1.0f);
        ball->AfterimageInterval = 0.033;
        ball->AfterimageLifetime = 0.3;
    }
    PlaySE(u"ef064", 100, 0.0);
    PlaySE(u"ef063", 100, 0.0);
}

bool CFireball::Update(double dt)
{
    // With a flight time of zero there are no ticks, which keeps the division below from being
    // reached.
    const std::uint64_t ticks = flightTime_ > 0.0 ? CrossedTicks(Elapsed, dt, kSmokeTick) : 0;
    for (std::uint64_t i = 0; i < ticks; ++i) {
        // Elapsed already includes dt, so the subtraction goes back to the start of the step. With
        // a flight of 0.5 s, Elapsed at 0.25 and dt at 0.05, two ticks give f = 0.4 and 0.45.
        const auto f = static_cast<float>((Elapsed - dt + kSmokeTick * static_cast<double>(i)) / flightTime_);
        SpawnSmokeBillow(start_ + (target_ - start_) * f, colour_, DrawBetween(0.7f, 0.8f) * size_, nullptr, 0.4);
    }
    return Elapsed < flightTime_;
}

}  // namespace efEffect

void LaunchFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, std::int32_t element,
                    double flightTime)
{
    const double t = ArrivalSeconds(flightTime);
    const efEffect::fireball_colours_t c = efEffect::FireballColours(element);
    SpawnShine(start, c.shineStart, 2.0f * size, c.shineEnd, 0.5, 0.0);
    efEffect::SpawnMuzzleSmoke(start, target, size, c.ball);
    new efEffect::CFireball(start, target, c.ball, t, size);
    efEffect::SpawnTargetFires(target, size, c, t);
    // Two of these sounds also play at launch from the constructor; here they are delayed to the
    // arrival.
    for (const char16_t* name : {u"ef063", u"ef064", u"ef704", u"ef703"}) PlaySE(name, 100, t);
}

void LaunchRedFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, double flightTime)
{
    LaunchFireball(start, target, 3.0f, 1, flightTime);
}

void LaunchBlueFireball(const D3DXVECTOR3& start, const D3DXVECTOR3& target, double flightTime)
{
    LaunchFireball(start, target, 3.0f, 7, flightTime);
}
