/*
 * Builds whirlwinds from many short-lived textured quads whose motion is set at spawn time through
 * channels for position, size and rotation. The free spawners make one quad or a batch, and the
 * three tasks decide when and where to call them. CTornado and CWindSonic spawn from Update as
 * their clocks cross tick marks, while CMoveTornado makes its rings in the constructor and
 * afterwards just runs its head. The tasks keep no pointer to the rings and swirls, each of which
 * has a lifetime of its own. Delayed starts are expressed as a negative Elapsed.
 */
#include "effects/classes/wind.h"

#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "framework/scene_links.h"

namespace {

const D3DXVECTOR3 kFlatUp(0.0f, 1.0f, 0.0f);

// A flat "wind_00" ring with its texture mirrored at random; null when it cannot be registered.
CPrimitive* WindRing(const D3DXVECTOR3& p, std::uint32_t colour, float startSize, std::int32_t renderType,
                     double lifetime, float& rotation)
{
    // The start angle goes back to the caller because the rotation channel takes an absolute end
    // angle, to which the spin has to be added.
    rotation = kEffectTwoPi * DrawUnit();
    // Each draw is 0 or 1 and the opposite texture edge is 1 minus it, so a 1 runs that axis from
    // 1 to 0 and mirrors it, while a 0 leaves it as it is.
    const auto x1 = static_cast<float>(NextRandom() & 1u);
    const auto x2 = static_cast<float>(NextRandom() & 1u);
    const PrimitiveDesc desc(p, D3DXVECTOR2(startSize, startSize), colour, {x1, x2, 1.0f - x1, 1.0f - x2}, rotation);
    auto* ring = new CPrimitive(desc, renderType, kOrientSpin, kFlatUp, lifetime);
    if (RegisterTexturedPrimitive(u"wind_00", ring) == nullptr) return nullptr;
    ring->Color &= 0x00FFFFFFu;
    return ring;
}

// The factor is pi, so turns counts half revolutions per second of life: 2 turns over 1.5 s add 3
// pi, one and a half revolutions. Rotation must be the angle the ring was created with, or the
// spin covers a different arc.
void RingMotion(CPrimitive& ring, float endSize, float rotation, float turns, double lifetime)
{
    const auto l = static_cast<float>(lifetime);
    SizeTo(ring, endSize, endSize, EaseSquare);
    ring.SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {rotation + turns * kEffectPi * l});
    Envelope(ring, 0.2f, 0.8f);
}

// A wind ring circling its point at the orbit radius, the given turns a second of its life, from
// the phase; null when it cannot be registered.
CPrimitive* OrbitingWindRing(const D3DXVECTOR3& p, std::uint32_t colour, float startSize, float endSize,
                             float orbitRadius, float phase, float turnsPerSecond, std::int32_t renderType,
                             double lifetime)
{
    float rotation = 0.0f;
    CPrimitive* ring = WindRing(p, colour, startSize, renderType, lifetime, rotation);
    if (ring == nullptr) return nullptr;
    const auto l = static_cast<float>(lifetime);
    // The end azimuth scales with the lifetime, which keeps the angular speed the same for short
    // and long rings: half a turn per second over 1.2 s sweeps 0.6 of the circle.
    ring->SetChannel(kChannelPosition, OrbitMotion, EaseLinear, {phase, 0.0f, orbitRadius},
                     {phase + turnsPerSecond * kEffectTwoPi * l, 0.0f, orbitRadius});
    RingMotion(*ring, endSize, rotation, 2.0f, lifetime);
    return ring;
}

}  // namespace

// The height stays that of the start point. With A = (0, 0, 2), B = (2 pi, 15, 2) and an eased
// progress of 0.5, the azimuth is pi and the shift 7.5, so x is the start plus 5.5 and z is back
// at the start.
bool TravellingOrbitMotion(float* out, const float* start, double elapsed, double lifetime,
                           const channel_easing_t& ease, const float* a, const float* b)
{
    const float e = ease(elapsed / lifetime);
    const float azimuth = a[0] + (b[0] - a[0]) * e;
    const float radius = a[2] + (b[2] - a[2]) * e;
    const float shift = a[1] + (b[1] - a[1]) * e;
    out[0] = start[0] + radius * std::cos(azimuth) + shift;
    out[1] = start[1];
    out[2] = start[2] + radius * std::sin(azimuth);
    return true;
}

bool SpawnWindRing(const D3DXVECTOR3& p, std::uint32_t colour, float startSize, float endSize, float orbitRadius,
                   float phase, std::int32_t renderType, double lifetime)
{
    return OrbitingWindRing(p, colour, startSize, endSize, orbitRadius, phase, 0.5f, renderType, lifetime) != nullptr;
}

bool SpawnWindSpin(const D3DXVECTOR3& q, float startSize, float endSize, float orbitRadius, float startYaw,
                   double lifetime, double delay)
{
    CPrimitive* streak = OrbitingWindRing(q, 0x50C86432u, startSize, endSize, orbitRadius, startYaw, 4.0f, 5, lifetime);
    if (streak == nullptr) return false;
    // A negative clock holds the streak back for the delay without changing its lifetime or its
    // orbit speed.
    streak->Elapsed = -delay;
    return true;
}

// Both strands share size, orbit radius and yaw at each step and differ in height alone, one
// climbing while the other descends. At i = 15, f is 0.25, so the yaw is pi, the orbit radius
// about 0.14 of the size, and the pair sits at a quarter and three quarters of the height.
void SpawnWindHelix(const D3DXVECTOR3& p, float size, float height, double delay)
{
    for (int i = 0; i < 60; ++i) {
        const float f = static_cast<float>(i) / 60.0f;
        const float z = (1.1f + 0.3f * DrawUnit()) * size * f;
        const float h = std::sin(kEffectPi * f) * size / 5.0f;
        const float a = 2.0f * kEffectTwoPi * f;
        const double lifetime = 1.2 + 0.3 * DrawUnit();
        SpawnWindSpin(p + D3DXVECTOR3(0.0f, f * height, 0.0f), z, z, h, a, lifetime, delay);
        SpawnWindSpin(p + D3DXVECTOR3(0.0f, (1.0f - f) * height, 0.0f), z, z, h, a, lifetime, delay);
    }
    for (const char16_t* name : {u"ef073", u"ef810", u"ef098"}) PlaySE(name, 100, delay);
}

bool SpawnTravellingWindRing(const D3DXVECTOR3& p, float startSize, float endSize, float orbitRadius, float phase,
                             float travel, double lifetime)
{
    float rotation = 0.0f;
    CPrimitive* ring = WindRing(p, 0xA0FFFFFFu, startSize, 2, lifetime, rotation);
    if (ring == nullptr) return false;
    const auto l = static_cast<float>(lifetime);
    // The ring circles once per second of life while the shift carries it along x, reaching the
    // full travel just as its lifetime ends.
    ring->SetChannel(kChannelPosition, TravellingOrbitMotion, EaseLinear, {phase, 0.0f, orbitRadius},
                     {phase + kEffectTwoPi * l, travel, orbitRadius});
    RingMotion(*ring, endSize, rotation, 4.0f, lifetime);
    const D3DXVECTOR3 tilt(0.0f, 1.0f, -0.2f);
    // The axis leans slightly towards -z and is normalised because the added z component makes it
    // longer than 1. It replaces the upright axis that WindRing gave the ring.
    D3DXVec3Normalize(&ring->Orientation, &tilt);
    ring->OrientMode = kOrientTurnTowards;
    ring->DepthTest = false;
    return true;
}

CBillboard* SpawnWindSwirl(const D3DXVECTOR3& p, float startSize, float endSize, std::uint32_t colour,
                           std::int32_t renderType, double lifetime)
{
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(p, D3DXVECTOR2(startSize, startSize), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* swirl = StartParticle(u"wind_03", new CBillboard(desc, lifetime, renderType));
    if (swirl == nullptr) return nullptr;
    // The easing depends on direction: a growing swirl opens quickly and then slows, a shrinking
    // one starts slowly and collapses faster towards the end.
    SizeTo(*swirl, endSize, endSize, endSize > startSize ? EaseSqrt : EaseSquare);
    swirl->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {rotation + kEffectTwoPi * static_cast<float>(lifetime)});
    Envelope(*swirl, 0.3f, 0.7f);
    return swirl;
}

namespace efEffect {

// Six rings are planned per unit of height, rounded down, so a height of 2.6 gives 15. Limiting
// the product to 0 to 4096 before the cast keeps it within the integer's range and caps the load
// of a very tall funnel.
CTornado::CTornado(const D3DXVECTOR3& position, float radius, float height)
    : CEffect(0.0),
      position_(position),
      centre_(position + D3DXVECTOR3(0.0f, 0.5f * height, 0.0f)),
      radius_(radius),
      height_(height),
      ringTotal_(static_cast<std::int32_t>(std::fmax(0.0f, std::fmin(6.0f * height, 4096.0f))))
{
    resources_.Texture(u"wind_00");
    resources_.Texture(u"wind_03");
    PlaySE(u"ef077", 100, 0.0);
    PlaySE(u"ef121", 100, 0.0);
}

bool CTornado::Update(double dt)
{
    if (ringsEmitted_ < ringTotal_) {
        // With the rate at 1.5 a tick comes about every 0.0133 s and brings five rings, so a
        // funnel of height 10 with its 60 rings is complete after 12 ticks, about 0.16 s. The loop
        // also checks the total, so a long frame cannot overshoot it.
        const std::uint64_t n = 5 * CrossedTicks(Elapsed, dt, 0.02 / rate_);
        for (std::uint64_t i = 0; i < n && ringsEmitted_ < ringTotal_; ++i) {
            const float f = static_cast<float>(ringsEmitted_) / static_cast<float>(ringTotal_);
            const float s = std::sin(kEffectPi * f);
            // The sine is 0 at the foot and near the top and 1 at mid-height, so rings there are
            // about half as wide as at the ends, while their orbit radius peaks at a fifth of the
            // funnel's radius.
            const float w = 0.5f * radius_ * DrawBetween(0.9f, 1.1f) * (2.0f - s);
            const double lifetime = DrawBetween(2.0f, 2.4f) / rate_;
            SpawnWindRing(position_ + D3DXVECTOR3(0.0f, f * height_, 0.0f), 0xA0FFFFFFu, w, w, radius_ * s / 5.0f,
                          2.0f * kEffectTwoPi * f, 2, lifetime);
            ++ringsEmitted_;
        }
    }
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.2 / rate_); n > 0; --n)
        SpawnWindSwirl(centre_, 3.0f * radius_, 0.0f, 0x64FFFFFFu, 2, DrawBetween(1.6f, 2.0f) / rate_);
    // Both conditions are needed: a tall funnel must finish its rings, and a short one keeps
    // spawning swirls until about 0.67 s have passed.
    return !(ringsEmitted_ == ringTotal_ && Elapsed > 1.0 / rate_);
}

// The head is owned here and advanced by Update, and its lifetime is 15 divided by the rate, so
// the rate must not be 0. The rings are all spawned at once and cover the same 15 times travel
// along x as the head.
CMoveTornado::CMoveTornado(const D3DXVECTOR3& position, double rate, double startElapsed, float travel, float height)
    : CEffect(5, kUpdateOrdinary, 1, startElapsed, kRegisterSlot), height_(height)
{
    const double lifetime = 15.0 / rate;
    const D3DXVECTOR3 foot(position.x, position.y, position.z - 1.0f);
    const D3DXVECTOR3 end(position.x + 15.0f * travel, position.y, position.z - 1.0f);
    PrimitiveDesc desc(foot, D3DXVECTOR2(1.2f * height, 2.4f * height), colour_);
    desc.pivotY = 0.5f;
    head_ = std::make_unique<CBillboard>(desc, lifetime, 5);
    MoveTo(*head_, end);
    SizeTo(*head_, 0.6f * height, 2.4f * height, EaseSquare);
    for (int i = 0; i < 120; ++i) {
        const float f = static_cast<float>(i) / 120.0f;
        const float s = EaseSineArch(f);
        const float w = 1.2f * height * DrawBetween(0.9f, 1.1f) * (2.0f - s) * 0.5f;
        // Lifetimes vary by a tenth either way, and as each ring covers the full distance in its
        // own lifetime, the rings drift apart slightly on the way.
        const double ringLifetime = DrawBetween(0.9f, 1.1f) * lifetime;
        SpawnTravellingWindRing(foot + D3DXVECTOR3(0.0f, f * 2.4f * height, 0.0f), w, 0.5f * w,
                                1.2f * height * s / 5.0f, 2.0f * kEffectTwoPi * f, 15.0f * travel, ringLifetime);
    }
    PlaySE(u"ef940", 100, 0.0);
    PlaySE(u"ef077b", 100, 0.0);
    PlaySE(u"ef048", 100, 0.0);
    PlaySE(u"ef064", 100, 0.0);
}

// When the global mask excludes this task, dt becomes 0: the head is still updated but its clock
// stands still. Its result decides whether the task goes on.
bool CMoveTornado::Update(double dt)
{
    if (head_ == nullptr) return false;
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    head_->Elapsed += dt;
    return head_->Update(dt);
}

// Trims a fifth of the head's screen size from each side, so a rectangle from 0 to 100 is reported
// as 20 to 80.
void CMoveTornado::CollectBounds(std::vector<BoundsRect>* out)
{
    if (head_ == nullptr) return;
    float rect[4];
    head_->GetScreenRect(rect);
    const float w = 0.2f * (rect[2] - rect[0]);
    const float h = 0.2f * (rect[3] - rect[1]);
    out->push_back({rect[0] + w, rect[1] + h, rect[2] - w, rect[3] - h});
}

CWindSonic::CWindSonic(const D3DXVECTOR3& position, bool withStreaks, float alphaFactor, double delay, float size)
    : CEffect(-delay),
      position_(position),
      size_(size),
      alphaLevel_(static_cast<std::uint32_t>(std::fmax(0.0f, std::fmin(alphaFactor, 1.0f)) * 255.0f)),
      withStreaks_(withStreaks),
      withChime_(withStreaks)
{
    for (int i = 0; i < 3; ++i) PlaySE(u"ef075b", 100, delay + 0.01 + 0.2 * i);
}

// Multiplying before dividing keeps the precision in integer arithmetic: a factor of 0.5 is stored
// as 127, and a level of 200 becomes 25400 / 255 = 99.
std::uint32_t CWindSonic::Level(std::uint32_t rgb, std::uint32_t level) const
{
    return WithAlpha(rgb, alphaLevel_ * level / 255);
}

// Moving to stage 1 first makes this a one-time step. The colours here carry fixed alpha values
// and do not follow the alpha factor.
void CWindSonic::Burst()
{
    stage_ = 1;
    SpawnImpactFlash(position_, 0xC832C832u, 2.0f * size_, 0.0);
    SpawnBallStreaks(position_, 0x7864F064u, 0.15f, 2.2f * size_, 8, 0.6, 0.0);
    for (int j = 0; j < 2; ++j)
        if (CBillboard* ring = NewBillboard(u"circle_11", position_, 0.4, 2.4f * size_, 0x6464F064u, 5))
            ring->Elapsed = -0.05 * j;
}

bool CWindSonic::Pulse()
{
    NewTubeEffectFlagged(position_, Level(0x64C832u, 120), 3.0f * size_, Level(0x6464C8u, 150), 1.0f, 0.6);
    NewQuickBillboard(u"circle_11", position_, 0.7, 1.8f * size_, Level(0x6464C8u, 150), 5);
    PlaySE(u"ef810", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
    if (withChime_) PlaySE(u"ef044", 100, 0.0);
    // Burst leaves the stage at 1, so the first pulse makes it 2 and returns true, and the second
    // makes it 3 and ends the task.
    return ++stage_ < 3;
}

// Makes two rings that open from nothing to 2 and 4 times the size, each about a random axis. If
// one cannot be registered the other is still tried.
void CWindSonic::SpawnStreaks()
{
    for (int j = 0; j < 2; ++j) {
        const PrimitiveDesc desc(position_, D3DXVECTOR2(0.0f, 0.0f), Level(0x6464C8u, 200));
        auto* streak = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.5);
        if (RegisterTexturedPrimitive(u"wind_00", streak) == nullptr) continue;
        const float size = (2.0f + 2.0f * static_cast<float>(j)) * size_;
        SizeTo(*streak, size, size);
        streak->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {kEffectTwoPi});
        Envelope(*streak, 0.1f, 0.8f);
        streak->Orientation = RandomDirection();
        streak->OrientMode = kOrientTurnTowards;
    }
}

bool CWindSonic::Update(double dt)
{
    // Swirls come every 0.015 s up to 24, so the last ones appear around 0.36 s, shortly after the
    // burst at 0.3 s.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, chargeTime_ / 20.0); n > 0 && swirlCount_ < 24; --n) {
        SpawnWindSwirl(position_, 1.5f * size_, 0.0f, Level(0x6464C8u, 200), 5, chargeTime_);
        ++swirlCount_;
    }
    if (Elapsed < chargeTime_) return true;
    if (stage_ == 0) Burst();
    // The ticks count from the task's own zero, not from the burst, so with short frames the
    // pulses fall at 0.4 and 0.6 s. The last pulse returns at once and skips that frame's streaks.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.2); n > 0 && stage_ < 3; --n)
        if (!Pulse()) return false;
    if (withStreaks_)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.03); n > 0; --n) SpawnStreaks();
    return true;
}

}  // namespace efEffect

efEffect::CWindSonic* NewWindSonic(const D3DXVECTOR3& position, float size)
{
    return new efEffect::CWindSonic(position, false, 1.0f, 0.0, 1.3f * size);
}

// Asking for streaks also switches on the extra sound that goes with each pulse.
efEffect::CWindSonic* NewWindSonicBurst(const D3DXVECTOR3& position, float size)
{
    auto* gust = new efEffect::CWindSonic(position, true, 1.0f, 0.0, 1.3f * size);
    PlaySE(u"ef933", 100, 0.0);
    PlaySE(u"ef810", 100, 0.0);
    return gust;
}
