#include "effects/classes/needle_thrust.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/ice_needle.h"
#include "effects/classes/lightning_volt.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

struct thrust_colours_t {
    std::uint32_t cone;
    std::uint32_t coneRamp;
    std::uint32_t stream;
    std::uint32_t streamRamp;
    std::uint32_t spikeRamp;
    std::uint32_t ring;
};

constexpr thrust_colours_t kRedThrust{0xFFFF6446u, 0xC83232u, 0x00C86432u, 0xFF6446u, 0xC85032u, 0x64C89664u};
constexpr thrust_colours_t kBlueThrust{0xFF87CDEBu, 0x3232C8u, 0x006464C8u, 0x1E91FFu, 0x87CDEBu, 0x646464C8u};

D3DXVECTOR3 Facing(float angle) { return {std::sin(angle), 0.0f, std::cos(angle)}; }

// A tube along an axis; null (deleted) when its mesh cannot be built.
CEffectModel* NewAxisTube(const EffectModelDesc& desc, double lifetime, std::uint32_t sides, float radius0,
                          float radius1, std::u16string_view texture, const D3DXVECTOR3& axis)
{
    auto* tube = new CEffectModel(lifetime, desc, 5);
    if (!tube->Model.CreateTube(sides, radius0, radius1)) {
        delete tube;
        return nullptr;
    }
    LoadEffectTexture(tube->Texture, texture);
    tube->Axis = axis;
    tube->AlignToAxis = true;
    return tube;
}

// Fades from the RGB to the end colour (both with alpha 0) and starts with the given alphas.
void RampTube(CEffectModel& tube, std::uint32_t fromRgb, std::uint32_t toRgb, std::uint32_t alpha0,
              std::uint32_t alpha1)
{
    float from[4], to[4];
    ColorToFloats(fromRgb & 0x00FFFFFFu, from);
    ColorToFloats(toRgb & 0x00FFFFFFu, to);
    tube.Model.SetColorRamp(from, to, EaseLinear);
    tube.Base.colour0 = WithAlpha(tube.Base.colour0, alpha0);
    tube.Base.colour1 = WithAlpha(tube.Base.colour1, alpha1);
}

void Envelope(CEffectModel& model, float fadeIn, float fadeOut)
{
    model.Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {fadeIn}, {fadeOut}};
}

}  // namespace

namespace efEffect {

CIceNeedle2::CIceNeedle2(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float size, std::uint32_t count)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      origin_(origin),
      direction_(direction),
      size_(size),
      count_(std::max(count, 1u))
{
    resources_.Texture(u"ice_00");
    resources_.Texture(u"cross_00");
    resources_.Texture(u"wind_00");
}

void CIceNeedle2::RaiseSpike(const D3DXVECTOR3& at)
{
    EffectModelDesc desc;
    desc.position = at;
    desc.scale = {size_, 0.0f, size_};
    desc.colour0 = desc.colour1 = 0x006464C8u;
    desc.uv = {0.0f, 0.0f, 2.0f, 3.0f};
    auto* spike = new CEffectModel(needleLifetime_, desc, 5);
    if (!spike->Model.CreateArc(3 + (NextRandom() & 1u), 2, 0.0f, kEffectPi)) {
        delete spike;
        return;
    }
    LoadEffectTexture(spike->Texture, u"ice_00");
    spike->Finish = ShatterIceNeedle;
    spike->FinishWord = SaturatingWord(2.0f * size_);
    spike->Model.SetAlphaRamp(255, -240, EaseLinear);
    spike->Channels[kModelAlpha] = {AnimLerp1, {EaseOne, 0}, {1.0f}, {}};
    const float u0 = 0.1f * DrawUnit();
    const float v0 = 0.1f + 0.2f * DrawUnit();
    spike->Channels[kModelUV] = {AnimLerp4B, {EaseLinear, 0}, {u0, v0, 2.0f, 3.0f}, {}};
    spike->Axis = {0.0f, 1.0f, 0.0f};
    spike->AlignToAxis = true;
    spike->Channels[kModelScale] = {AnimLerp3, {EaseSqrtRise25, 0}, {size_, 3.0f * size_, size_}, {}};
    spike->Elapsed = Elapsed - static_cast<double>(made_) * needlePeriod_;
}

void CIceNeedle2::RaiseNeedle(std::uint64_t tickInFrame)
{
    const D3DXVECTOR3 q = origin_ + direction_ * (1.5f * size_ * static_cast<float>(made_)) + D3DXVECTOR3(0.0f, 0.3f, 0.0f);
    RaiseSpike(q);
    RaiseSpike(q);
    for (const std::uint32_t colour : {0xA0643296u, 0xA06464C8u}) {
        auto* glow = new CBillboard(PrimitiveDesc(q, D3DXVECTOR2(1.4f * size_, 1.4f * size_), colour), needleLifetime_, 5);
        if (CBillboard* started = StartParticle(u"ball_02", glow)) Envelope(*started, 0.1f, 0.9f);
    }
    for (int i = 0; i < 2; ++i) {
        const float m = 2.8f * size_ * DrawBetween(0.8f, 1.2f);
        SpawnWindStreak(q, 0x64FFFFFFu, needleLifetime_, 0.4f * m, m, 2);
        SpawnWindStreak(q, 0x64FFFFFFu, needleLifetime_, 0.2f * m, 0.7f * m, 2);
        if (CPrimitive* ring = NewPrimitive(u"circle_04", q, 0.4, 1.2f * m, 0x3CFFFFFFu, nullptr))
            ring->Elapsed = -0.08 * static_cast<double>(tickInFrame);
    }
    PlaySE(u"ef051", 100, 0.0);
    ++made_;
}

bool CIceNeedle2::Update(double dt)
{
    if (made_ < count_) {
        const std::uint64_t ticks = CrossedTicks(Elapsed, dt, needlePeriod_);
        for (std::uint64_t j = 0; j < ticks && made_ < count_; ++j) RaiseNeedle(j);
    }
    if (Elapsed >= needleLifetime_) {
        PlaySE(u"ef095", 100, 0.0);
        PlaySE(u"ef376", 100, 0.0);
    }
    return Elapsed < static_cast<double>(count_ - 1) * needlePeriod_ + needleLifetime_;
}

CHitThrust3::CHitThrust3(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float size, bool blue)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      position_(position),
      direction_(direction),
      size_(size),
      blue_(blue)
{
    for (const char16_t* name : {u"ball_02", u"explo_00", u"circle_11", u"effect06", u"effect09"}) resources_.Texture(name);
}

bool CHitThrust3::MakeCones()
{
    const thrust_colours_t& c = blue_ ? kBlueThrust : kRedThrust;
    for (const float turn : {1.0f, -1.0f}) {
        EffectModelDesc desc;
        desc.position = position_ - direction_ * 2.25f;
        desc.scale = {0.0f, 3.0f, 0.0f};
        desc.colour0 = desc.colour1 = c.cone;
        desc.uv = {0.0f, 0.01f, 2.0f, 1.0f};
        CEffectModel* cone = NewAxisTube(desc, 0.3, 16, 0.1f, 1.4f, u"effect06", direction_);
        if (cone == nullptr) return false;
        cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {2.0f * size_, 3.0f, 2.0f * size_}, {}};
        cone->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {turn * DrawUnit() * kEffectPi / 4.0f}, {}};
        Envelope(*cone, 0.3f, 0.4f);
        RampTube(*cone, c.coneRamp, 0xFFFFFFu, 0x64, 0x64);
    }
    return true;
}

bool CHitThrust3::MakeStreamTube()
{
    const thrust_colours_t& c = blue_ ? kBlueThrust : kRedThrust;
    const float reach = static_cast<float>(std::min(1.0, Elapsed / 0.35));
    EffectModelDesc desc;
    desc.position = position_ + direction_ * (3.0f * size_ * reach);
    desc.scale = {0.0f, 2.0f, 0.0f};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = desc.colour1 = c.stream;
    desc.uv = {0.0f, 0.01f, 6.0f, 1.0f};
    CEffectModel* tube = NewAxisTube(desc, 0.225, 20, 0.4f, 1.0f, u"effect06", direction_);
    if (tube == nullptr) return false;
    const float w = 2.0f * size_ * std::sqrt(std::max(0.0f, 1.0f - reach));
    tube->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {w, 2.0f, w}, {}};
    Envelope(*tube, 0.35f, 0.4f);
    RampTube(*tube, c.streamRamp, 0xFFFFFFu, 0x96, 0x64);
    return true;
}

bool CHitThrust3::MakeFlash()
{
    const thrust_colours_t& c = blue_ ? kBlueThrust : kRedThrust;
    EffectModelDesc desc;
    desc.position = position_;
    desc.scale = {size_, 0.0f, size_};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = desc.colour1 = c.cone;
    desc.uv = {0.0f, 0.01f, 3.0f, 0.8f};
    CEffectModel* spike = NewAxisTube(desc, 0.2, 16, 1.0f, 1.0f, u"effect01", direction_);
    if (spike == nullptr) return false;
    spike->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.0f, 6.0f * size_, 0.0f}, {}};
    spike->Channels[kModelUV] = {AnimLerp4B, {EaseSqrt, 0}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
    Envelope(*spike, 0.3f, 0.6f);
    RampTube(*spike, c.spikeRamp, c.spikeRamp, 0x32, 0x64);
    auto* ring = new CPrimitive(PrimitiveDesc(position_, {0.0f, 0.0f}, c.ring), 5, kOrientTurnTowards, direction_, 0.4);
    if (RegisterTexturedPrimitive(u"circle_11", ring) != nullptr) {
        SizeTo(*ring, 1.3f * size_, 1.3f * size_, EaseSqrt);
        ::Envelope(*ring, 0.2f, 0.3f);
    }
    ++flashes_;
    return true;
}

bool CHitThrust3::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, 0.005) && !MakeCones()) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.045); n > 0; --n)
        if (!MakeStreamTube()) return false;
    if (flashes_ < 4)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.035); n > 0; --n)
            if (!MakeFlash()) return false;
    return Elapsed < 0.35;
}

}  // namespace efEffect

namespace efCatalogue {

void SpawnSparkBurst(const D3DXVECTOR3& p, std::uint32_t colour, float size)
{
    const float h0 = 0.35f * size;
    const std::uint32_t rgb = colour == 0 ? 0xFFFFFFu : colour & 0x00FFFFFFu;
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.4 + 0.1 * Random01();
        const float h = h0 * DrawBetween(2.4f, 3.9f);
        const float rotation = kEffectTwoPi * DrawUnit();
        const float width = h * DrawBetween(0.002f, 0.02f);
        const std::uint32_t alpha = 160 + NextRandom() % 80;
        const float distance = DrawBetween(2.7f, 3.2f);
        if (CBillboard* spark = SpawnSparkBall(p, WithAlpha(rgb, alpha), lifetime, width, h, rotation, distance))
            spark->Elapsed = -0.2 * Random01();
    }
}

}  // namespace efCatalogue

void SpawnHitThrust(const D3DXVECTOR3& p, float size, double delay, D3DXVECTOR3 direction)
{
    auto* thrust = new efEffect::CHitThrust3(p, direction, size / 2.0f, false);
    thrust->Elapsed = -delay;
    PlaySE(u"ef704", 100, delay);
    PlaySE(u"ef044", 100, delay);
}

void PlayFacingStrikeA(const D3DXVECTOR3& p, float size, float facing) { SpawnHitThrust(p, size, 0.0, Facing(facing)); }

void SpawnThrustImpact(const D3DXVECTOR3& p, float size, D3DXVECTOR3 direction)
{
    NewPrimitive(u"circle_11", p, 0.4, 2.0f * size, 0x646464C8u, &direction);
    if (CPrimitive* second = NewPrimitive(u"circle_11", p, 0.4, 2.0f * size, 0x646464C8u, &direction))
        second->Elapsed = -0.08;
    NewPrimitive(u"circle_04", p, 0.4, 4.0f * size, 0x64FFFFFFu, &direction);
    efCatalogue::SpawnSparkBurst(p, 0, size);
    new efEffect::CHitThrust3(p, direction, size / 2.0f, true);
    for (const char16_t* name : {u"ef704", u"ef933", u"ef061", u"ef806"}) PlaySE(name, 100, 0.0);
}

void PlayFacingStrikeB(const D3DXVECTOR3& p, float size, float facing) { SpawnThrustImpact(p, size, Facing(facing)); }

void SpawnThunderThrust(const D3DXVECTOR3& p, float size, float facing)
{
    EffectRequest request;
    request.position = p;
    request.angle = facing;
    request.scale = 0.3f * size;
    request.param1 = 0.3f * size * 20.0f / 3.0f;
    SpawnLightningVolt(request, true);
    SpawnThrustImpact(p, size, Facing(facing));
}
