/*
 * Builds status marks, ground rings and skill bursts out of short-lived particles, models and
 * sounds. The effect classes act as timers: Update asks CrossedTicks how many fixed intervals the
 * frame passed, spawns that many pieces, and returns false to end the effect. A spawned piece then
 * runs on its own channels, so the classes hold little more than settings and counters. The free
 * functions at the end combine smoke, ball rain and CBatStatus by colour; the dark and yellow
 * variants go through SpawnStatusEffect, while the multi variant layers its clouds itself.
 */
#include "effects/classes/status.h"

#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {

CBatStatus::CBatStatus(const D3DXVECTOR3& position, std::uint32_t smokeColour, std::uint32_t bubbleColour,
                       std::int32_t bubbleRenderType)
    : CEffect(0.0),
      position_(position),
      smokeColour_(smokeColour),
      bubbleColour_(bubbleColour),
      bubbleRenderType_(bubbleRenderType)
{
    resources_.Texture(u"smoke_00");
    PlaySE(u"ef072", 100, 0.0);
    PlaySE(u"ef098", 100, 0.0);
}

// The pull points back at the vertical axis with half the sideways offset, so smoke closes in as
// it sinks. For g = 2 and d = (1, 0, 0) the cluster starts at (2, 5, 0) from the position, with a
// pull of -1 in x and -3 to -5 in y.
void CBatStatus::SettleSmoke()
{
    const D3DXVECTOR3 d = RandomDirection();
    const float g = 3.0f - 2.0f * DrawUnit();
    const D3DXVECTOR3 from = position_ + D3DXVECTOR3(g * d.x, g * d.y + 5.0f, g * d.z);
    const float w = 1.0f + DrawUnit();
    const D3DXVECTOR3 pull(-0.5f * g * d.x, -3.0f - 2.0f * DrawUnit(), -0.5f * g * d.z);
    SpawnSmokeCluster(from, smokeColour_, w, &pull, 0.0, 1.0);
}

void CBatStatus::RaiseBubble()
{
    const D3DXVECTOR3 d = RandomDirection();
    const float g = 6.0f - 4.0f * DrawUnit();
    const D3DXVECTOR3 offset(g * d.x, g * d.y + 2.5f, g * d.z);
    const float w = DrawBetween(0.3f, 0.5f);
    const SpriteAnim anim{2, 1.0, 0.5f, 0.5f, 2, 2, 4, 0, EaseLinear};
    const PrimitiveDesc desc(position_ + offset, D3DXVECTOR2(w, w), bubbleColour_);
    CBillboard* bubble = StartParticle(u"bubble_00", new CBBSprite(desc, 1.0, bubbleRenderType_, anim));
    // A refused bubble comes back null, so this has to precede the two calls that dereference it.
    if (bubble == nullptr) return;
    const float k = 1.5f + DrawUnit();
    MoveTo(*bubble, position_ + offset + D3DXVECTOR3(0.0f, k, 0.0f));
    Envelope(*bubble, 0.1f, 0.7f);
}

bool CBatStatus::Update(double dt)
{
    // Elapsed stays fixed during the call, so a long frame covering several ticks spawns one kind
    // for the lot. At 0.04 s a tick, about 17 smoke clusters come before the first bubble.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        if (Elapsed < 0.7)
            SettleSmoke();
        else
            RaiseBubble();
    }
    return Elapsed < 1.2;
}

CMagicSquare::CMagicSquare(const D3DXVECTOR3& position, std::uint32_t colour, float turnRate, double duration,
                           float size)
    : CEffect(0.0), duration_(duration), position_(position), size_(size), colour_(colour), turnRate_(turnRate)
{
}

bool CMagicSquare::Update(double dt)
{
    // With timedEnd_ off, Elapsed may run past duration_; switching it back on then ends the
    // effect at the next update, before another ring is made.
    if (timedEnd_ && Elapsed >= duration_) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        // The start angle comes from the effect's clock, so a new ring picks up the turn reached
        // so far. With turnRate_ 1 the ring made at 1.0 s turns from 1.0 to 1.2 rad and the next
        // starts at 1.1; living 0.5 s, about five overlap.
        const float theta = static_cast<float>(Elapsed) * turnRate_;
        const PrimitiveDesc desc(position_ + D3DXVECTOR3(0.0f, 0.3f, 0.0f), D3DXVECTOR2(size_, size_), colour_,
                                 {0.0f, 0.0f, 1.0f, 1.0f}, theta);
        auto* ring = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.5);
        if (RegisterTexturedPrimitive(u"s_ring0", ring) == nullptr) continue;
        ring->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {theta + 0.2f * turnRate_});
        Envelope(*ring, 0.1f, 0.7f);
        ring->DepthTest = true;
    }
    return true;
}

// The rate is a divisor in Update and both spawners, so it must be above zero. A rate of 2 halves
// the times: streaks every 0.01 s, rings every 0.05 s.
CSkill::CSkill(const D3DXVECTOR3& position, std::uint32_t colour, double rate, float size, float height)
    : CEffect(0.0), position_(position), size_(size), height_(height), colour_(colour), rate_(rate)
{
}

void CSkill::SpawnStreak()
{
    const double lifetime = (0.4 + 0.19999999999999998 * Random01()) * 0.3 / rate_;
    const float w = DrawBetween(0.02f, 0.06f) * size_;
    const float h = DrawBetween(0.8f, 1.6f) * size_;
    const float q = DrawBetween(0.7f, 0.9f);
    const float a = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 around(std::cos(a), 0.0f, std::sin(a));
    const D3DXVECTOR3 from = position_ + around * (q * size_);
    const PrimitiveDesc desc(from, D3DXVECTOR2(w, h), WithAlpha(colour_, 0x78));
    auto* streak = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"effect06", streak) == nullptr) return;
    // The end point keeps the angle but lies 1.25 times as far out, so streaks lean outwards. With
    // q = 0.8 and size_ = 2 a streak goes from 1.6 to 2.0 off the axis and climbs 4 to 6.
    const D3DXVECTOR3 q2 = position_ + around * (1.25f * q * size_);
    const float k = DrawUnit();
    const D3DXVECTOR3 target(q2.x, position_.y + (2.0f + k) * size_, q2.z);
    FlyStreak(*streak, from, target);
}

void CSkill::SpawnRing()
{
    const D3DXVECTOR3 at = position_ + D3DXVECTOR3(0.0f, 0.3f, 0.0f);
    NewRingBillboard(u"circle_18", at, 0.3 / rate_, 1.6f * size_, WithAlpha(colour_, 0x78), 5);
    const float theta = kEffectTwoPi * DrawUnit();
    EffectModelDesc desc;
    desc.position = at;
    desc.scale = {0.7f * size_, height_, 0.7f * size_};
    desc.angle = theta;
    desc.colour0 = desc.colour1 = WithAlpha(colour_, 0x64);
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    auto* tube = new CEffectModel(0.3 / rate_, desc, 5);
    // Counted before the mesh is built, so a failed tube still brings Update closer to its limit
    // of four.
    ++ringCount_;
    if (!tube->Model.CreateTube(12, 1.5f, 1.0f)) return;
    LoadEffectTexture(tube->Texture, u"effect09");
    tube->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {size_, 0.0f, size_}, {}};
    tube->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {theta + 0.157079637f}, {}};
    tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
    // Just colour0 loses its alpha; colour1 keeps 0x64, which makes the tube fade between its two
    // colours.
    tube->Base.colour0 = WithAlpha(tube->Base.colour0, 0);
}

bool CSkill::Update(double dt)
{
    if (stopped_) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02 / rate_); n > 0; --n) SpawnStreak();
    // The count is tested per ring, so a long frame cannot overshoot four. At rate 1 the effect
    // ends near 0.4 s, after about twenty streaks.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1 / rate_); n > 0 && ringCount_ < 4; --n) SpawnRing();
    return ringCount_ < 4;
}

}  // namespace efEffect

void SpawnStatusCloud(const D3DXVECTOR3& p, std::uint32_t smokeColour, float height, float size,
                      std::uint32_t bubbleColour, std::int32_t renderType)
{
    // Height is both the switch and the lift: zero or less leaves out this smoke, while the
    // CBatStatus below is made regardless.
    if (height > 0.0f) {
        auto* smoke = new efEffect::CSmoke(p + D3DXVECTOR3(0.0f, height, 0.0f), size, smokeColour, nullptr, 0.012, height, 0.0f);
        smoke->Elapsed = 0.2;
    }
    new efEffect::CBatStatus(p, smokeColour, bubbleColour, renderType);
}

namespace {

// A size of 0 stands for 3, giving 1.8; a size of 5 gives 3.0.
float RainSize(float size) { return 0.6f * (size != 0.0f ? size : 3.0f); }

}  // namespace

void SpawnStatusEffect(const D3DXVECTOR3& p, std::uint32_t smokeColour, float height, float size,
                       std::uint32_t bubbleColour, std::int32_t renderType)
{
    for (int i = 0; i < 3; ++i) SpawnBallRain(p, RainSize(size), bubbleColour, 5, 0.3 * i);
    SpawnStatusCloud(p, smokeColour, height, size, bubbleColour, renderType);
}

void SpawnDarkStatusEffect(const D3DXVECTOR3& p, float size)
{
    // Size 0 also makes the height 0, so the lifted smoke is skipped while the rain falls back to
    // its default size.
    SpawnStatusEffect(p, 0x78000000u, size / 3.0f, size, 0xF0000000u, 2);
}

void SpawnYellowStatusEffect(const D3DXVECTOR3& p, float size)
{
    SpawnStatusEffect(p, 0xA0969632u, size / 3.0f, size, 0x78969632u, 5);
}

void SpawnMultiStatusEffect(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 3; ++i) {
        SpawnBallRain(p, RainSize(size), 0xF0000000u, 2, 0.3 * i);
        SpawnBallRain(p, RainSize(size), 0x5AFFFFFFu, 5, 0.3 * i);
    }
    const float h = size / 3.0f;
    const std::uint32_t pairs[][2] = {{0xA032C832u, 0x7832C832u},
                                      {0xA0C86496u, 0x78C86496u},
                                      {0xA0C86432u, 0x78C86432u},
                                      {0x78FFFFFFu, 0x5AFFFFFFu},
                                      {0xA0C83232u, 0x78C83232u}};
    // Each pair is smoke colour, then bubble colour. Every cloud constructs its own CBatStatus, so
    // the two status sounds are requested five times.
    for (const auto& pair : pairs) SpawnStatusCloud(p, pair[0], h, size, pair[1], 5);
    if (h > 0.0f) {
        auto* smoke = new efEffect::CSmoke(p + D3DXVECTOR3(0.0f, h, 0.0f), size, 0x78000000u, nullptr, 0.012, h, 0.0f);
        smoke->Elapsed = 0.2;
    }
}
