#include "effects/classes/hakuto.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/owned_particle.h"
#include "effects/classes/smoke.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/thunder.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

constexpr float kCharmAspect = 0.335365862f;
constexpr float kThreeTurns = 6.0f * kEffectPi;
const D3DXVECTOR3 kCharmUp(0.0f, 1.0f, 0.0f);

// The share of a time that has passed, at most 1; all of it for no time.
double Share(double elapsed, double time) { return time > 0.0 ? std::min(1.0, elapsed / time) : 1.0; }

D3DXVECTOR3 Between(const D3DXVECTOR3& from, const D3DXVECTOR3& to, double f)
{
    return from + (to - from) * static_cast<float>(f);
}

// A depth-ignoring glow of the texture that grows from nothing to the size.
CBillboard* NewGrowingGlow(std::u16string_view texture, const D3DXVECTOR3& at, std::uint32_t colour, double lifetime,
                           std::int32_t renderType, float size, float fadeIn, float fadeOut, double delay = 0.0)
{
    auto* glow = StartParticle(texture, new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(0.0f, 0.0f), colour), lifetime, renderType),
                               delay);
    if (glow == nullptr) return nullptr;
    SizeTo(*glow, size, size);
    Envelope(*glow, fadeIn, fadeOut);
    return glow;
}

}  // namespace

namespace efEffect {

CHakutoCharm::CHakutoCharm(const D3DXVECTOR3& start, float size, float baseAngle, double total, bool flat,
                           std::uint32_t colour)
    : CEffect(2, kUpdateOrdinary, 1, 0.0, kRegisterBack)
{
    const PrimitiveDesc desc(start, D3DXVECTOR2(kCharmAspect * size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, baseAngle);
    if (flat)
        charm_ = std::make_unique<CPrimitive>(desc, 2, kOrientSpin, kCharmUp, total);
    else
        charm_ = std::make_unique<CBillboard>(desc, total, 2);
    LoadEffectTexture(charm_->Texture, u"fuda");
    Envelope(*charm_, 0.0f, 0.95f);
}

CHakutoCharm::~CHakutoCharm() = default;

bool CHakutoCharm::Draw() { return DrawOwnedParticle(charm_.get()); }

double CHakutoCharm::MoveCharm(double dt, const D3DXVECTOR3& at, float rotation)
{
    const double step = AdvanceOwnedParticle(*this, charm_.get(), dt);
    if (charm_ != nullptr) {
        charm_->Position = at;
        charm_->Rotation = rotation;
    }
    return step;
}

// --- The plain charm ----------------------------------------------------------------------------

CHakutoAttack::CHakutoAttack(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, float baseAngle,
                             double duration)
    : CHakutoCharm(start, size, baseAngle, ArrivalSeconds(duration), true, 0xFFFFFFFFu),
      duration_(ArrivalSeconds(duration)),
      start_(start),
      end_(end)
{
}

bool CHakutoAttack::Update(double dt)
{
    MoveCharm(dt, Between(start_, end_, Share(Elapsed, duration_)), charm_->StartDesc.rotation);
    return Elapsed < duration_;
}

// --- The thunder charm --------------------------------------------------------------------------

CHakutoGourai::CHakutoGourai(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, float baseAngle,
                             double flightTime, double holdTime)
    : CHakutoCharm(start, size, baseAngle, ArrivalSeconds(flightTime) + ArrivalSeconds(holdTime), true, 0xFFFFFFFFu),
      total_(ArrivalSeconds(flightTime) + ArrivalSeconds(holdTime)),
      flight_(total_ > 0.0 ? static_cast<float>(ArrivalSeconds(flightTime) / total_) : 1.0f),
      start_(start),
      target_(target),
      size_(size),
      baseAngle_(baseAngle)
{
}

double CHakutoGourai::Fraction(double t) const { return Share(t, total_); }

D3DXVECTOR3 CHakutoGourai::PathAt(double f) const
{
    return f < flight_ ? Between(start_, target_, f / flight_) : target_;
}

void CHakutoGourai::ThrowSparks(double step, double f) const
{
    const bool flying = f < flight_;
    const float sz = size_ / 3.0f * (flying ? 1.0f : 1.0f + 2.0f * static_cast<float>(f - flight_));
    const double interval = flying ? 0.02 : 0.15;
    const double now = Elapsed - step;
    const std::uint64_t ticks = CrossedTicksFloored(now, step, interval);
    for (std::uint64_t k = 0; k < ticks; ++k) {
        const D3DXVECTOR3 q = PathAt(Fraction(now + static_cast<double>(k) * interval));
        for (int i = 0; i < 3; ++i) {
            const float elevation = kEffectTwoPi * DrawUnit();
            const float azimuth = kEffectTwoPi * DrawUnit();
            const D3DXVECTOR3 end = q + DirectionFromAngles(elevation, azimuth) * (2.0f * sz);
            const float jitter = DrawBetween(1.8f, 2.2f) * sz;
            const std::int32_t segments = 4 + RandomInt({0, 2147483647}) % 4;
            auto* bolt = new ::CLightningVolt(q, (q + end) * 0.5f, end, i == 0 ? sz : 0.5f * sz, jitter, segments, 0.4);
            bolt->Taper = true;
        }
    }
}

void CHakutoGourai::CallStrike() const
{
    const float s = 3.0f * size_;
    const double hold = (1.0 - flight_) * total_;
    const D3DXVECTOR3 ground(target_.x, 0.1f, target_.z);
    NewGrowingGlow(u"ball_02", target_, 0x64000000u, hold, 2, 1.2f * s, 0.8f, 0.9f);
    NewGrowingGlow(u"ball_05", target_, 0xF06464C8u, hold, 5, s, 0.8f, 0.9f);
    auto* pool = new CPrimitive(PrimitiveDesc(ground, D3DXVECTOR2(0.0f, 0.0f), 0xF06464C8u), 5, kOrientSpin, kCharmUp,
                                1.2 * hold);
    if (RegisterTexturedPrimitive(u"ball_05", pool) != nullptr) {
        SizeTo(*pool, 2.0f * s, 2.0f * s);
        Envelope(*pool, 0.8f, 0.9f);
    }
    const double late = 0.9 * hold;
    SpawnTaperedBolts(D3DXVECTOR3(target_.x, target_.y + 0.1f, target_.z), ground, 1.2f * size_, 0.5f, late, nullptr);
    if (CBillboard* ring = NewBillboard(u"circle_11", ground, 0.7, 20.8f * size_, 0x646464C8u, 5)) ring->Elapsed = -late;
    if (CThunderBall* ball = NewThunderBall(ground, 9.6f * size_, 1.2f, true, 1.1)) ball->Elapsed = -late;
    PlaySE(u"ef104", 100, 0.0);
    PlaySE(u"ef153", 100, 0.1 * late);
    for (const char16_t* name : {u"ef146b", u"ef931", u"ef930b"}) PlaySE(name, 100, late);
}

bool CHakutoGourai::Update(double dt)
{
    const double f = Fraction(Elapsed);
    float rotation = baseAngle_;
    if (f >= flight_ && flight_ < 1.0f) {
        const auto g = static_cast<float>((f - flight_) / (1.0 - flight_));
        rotation += kThreeTurns * g * g * g;
    }
    const double step = MoveCharm(dt, PathAt(f), rotation);
    ThrowSparks(step, f);
    if (!arrived_ && f >= flight_) {
        arrived_ = true;
        CallStrike();
    }
    return Elapsed < total_;
}

// --- The fire charm -----------------------------------------------------------------------------

CHakutoHold::CHakutoHold(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, float baseAngle,
                         double flightTime, double holdTime)
    : CHakutoCharm(start, size, baseAngle, ArrivalSeconds(flightTime) + ArrivalSeconds(holdTime), false, 0xFFFFFFFFu),
      total_(ArrivalSeconds(flightTime) + ArrivalSeconds(holdTime)),
      flightTime_(ArrivalSeconds(flightTime)),
      holdTime_(ArrivalSeconds(holdTime)),
      start_(start),
      target_(target),
      size_(size),
      baseAngle_(baseAngle)
{
}

void CHakutoHold::Burst() const
{
    const float d = 2.0f * size_;
    const double late = 0.8 * holdTime_;
    NewGrowingGlow(u"circle_02", target_, 0x64FFFFFFu, holdTime_, 6, 2.4f * d, 0.5f, 0.9f);
    NewGrowingGlow(u"ball_05", target_, 0xF0C86432u, holdTime_, 5, 2.0f * d, 0.5f, 0.9f);
    for (int i = 0; i < 3; ++i) {
        auto* ring = StartParticle(u"circle_11", new CBillboard(PrimitiveDesc(target_, D3DXVECTOR2(d, d), 0x28C86432u), 0.6, 5),
                                   late + 0.15 * i);
        if (ring == nullptr) continue;
        SizeTo(*ring, 1.6f * d, 1.6f * d);
        Envelope(*ring, 0.0f, 0.7f);
    }
    for (int i = 0; i < 60; ++i) {
        const std::uint32_t colour = i % 2 == 1 ? 0xA0C86432u : 0xA0969632u;
        if (CBillboard* flame = SpawnSpreadSmoke(target_, colour, 0.6, DrawBetween(0.8f, 1.2f) * d, false, 0.0, 5.0f, 2))
            flame->Elapsed = -(late + 0.01 * i);
    }
    (new CSmoke(target_, 2.0f * d, 0xC8969632u, nullptr, 0.015, 1.0f, 0.0f))->Elapsed = -late;
    (new CBatFailItem(target_, d / 3.0f, 0.8f, 0xA0C86432u, 0x78C86432u))->Elapsed = -(late + 0.2);
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef064", 100, late);
    PlaySE(u"ef098", 100, late);
}

bool CHakutoHold::Update(double dt)
{
    const double m = Share(Elapsed, flightTime_);
    const bool flying = Elapsed < flightTime_;
    MoveCharm(dt, Between(start_, target_, m), flying ? baseAngle_ + kThreeTurns * static_cast<float>(m) : baseAngle_);
    if (!arrived_ && !flying) {
        arrived_ = true;
        Burst();
    }
    return Elapsed < total_;
}

// --- The pink charm -----------------------------------------------------------------------------

CHakutoSexy::CHakutoSexy(const D3DXVECTOR3& start, const D3DXVECTOR3& end)
    : CHakutoCharm(start, 1.0f, 0.0f, 0.3, false, 0xFFFFA0F0u), start_(start), end_(end)
{
}

bool CHakutoSexy::Update(double dt)
{
    const double m = Share(Elapsed, duration_);
    const bool flying = Elapsed < duration_;
    MoveCharm(dt, Between(start_, end_, m), flying ? kThreeTurns * static_cast<float>(m) : 0.0f);
    return flying;
}

}  // namespace efEffect

namespace {

void SpawnCharmHeart(const D3DXVECTOR3& at, double delay)
{
    const float w = DrawBetween(0.4f, 0.6f);
    const float rotation = 0.4f * DrawUnit() - 0.2f;
    const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), 0xC8C86496u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* heart = new CBillboard(desc, 0.4, 5);
    const float elevation = kEffectTwoPi * DrawUnit();
    const float azimuth = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 to = at + DirectionFromAngles(elevation, azimuth) * 6.0f;
    if (StartParticle(u"heart_01", heart, delay) == nullptr) return;
    MoveTo(*heart, to, EaseSqrt);
    SizeTo(*heart, 3.0f * w, 3.0f * w);
    Envelope(*heart, 0.1f, 0.8f);
}

}  // namespace

void SpawnHakutoSexy(const D3DXVECTOR3& position, float radius)
{
    for (int i = 0; i < 80; ++i) {
        const float theta = kEffectPi + static_cast<float>(i) * kEffectPi / 20.0f;
        const D3DXVECTOR3 q(position.x + radius * std::cos(theta), position.y, position.z + radius * std::sin(theta));
        if (i == 0)
            for (int k = 0; k < 3; ++k) (new efEffect::CHakutoSexy(position, q))->Elapsed = -0.05 * k;
        const double delay = 0.3 + 0.02 * i;
        for (int h = 0; h < 6; ++h) SpawnCharmHeart(q, delay);
        SpawnShine(q, 0xC86496u, 3.5f, 0x00C86496u, 0.5, delay);
    }
    PlaySE(u"ef037", 100, 0.0);
    PlaySE(u"ef044", 100, 0.0);
    for (const char16_t* name : {u"ef071", u"ef075", u"ef108", u"ef112", u"ef70z2"}) PlaySE(name, 100, 0.3);
}
