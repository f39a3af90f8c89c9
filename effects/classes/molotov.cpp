#include "effects/classes/molotov.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/fire_shot.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

// One draw over [a, b) with the ends in either order; no draw when they are equal.
float DrawInRange(float a, float b)
{
    if (a == b) return a;
    return random_float_in_range({std::min(a, b), std::max(a, b)});
}

}  // namespace

namespace efEffect {

CFireBurstBase::CFireBurstBase(const D3DXVECTOR3& position, const fire_drops_t& drops, std::uint32_t fireColour,
                               std::uint32_t dropColour, bool lowLayer, float smokeSize, float flameSize,
                               const style_t& style)
    : Position(position),
      SmokeSize(smokeSize),
      FlameSize(flameSize),
      Drops(drops),
      FireColour(fireColour),
      DropColour(dropColour),
      LowLayer(lowLayer),
      style_(style)
{
    Resources.Texture(u"smoke_00");
}

void CFireBurstBase::SpawnDrop()
{
    const double lifetime = Drops.lifetime * RandomBetween(0.9, 1.1);
    const float w = Drops.size * DrawInRange(0.75f, 1.25f);
    auto* drop = new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(w, w), DropColour), lifetime, 5);
    if (StartParticle(u"ball_03", drop) != nullptr) {
        const float theta = kEffectTwoPi * DrawBelowOne();
        const float b = Drops.bounce;
        const float r = DrawInRange(b, 2.0f * b);
        const float h = DrawInRange(b, 1.5f * b);
        drop->SetChannel(kChannelPosition, AnimHop3, EaseLinear, {r * std::cos(theta), h, r * std::sin(theta)});
        Envelope(*drop, 0.1f, 0.9f);
    }
    ++DropsMade;
}

void CFireBurstBase::SpawnFlame()
{
    const float f = FlameSize;
    const std::int32_t layer = style_.overlay ? 5 : LayerType();
    const D3DXVECTOR3 q = Position + D3DXVECTOR3(0.0f, 0.1f, 0.0f);
    SpawnGroundRing(q, 1.248f * f, 0.7, 4.16f * f, FireColour, layer, !style_.overlay);
    const float a = kEffectTwoPi * DrawUnit();
    const float alpha = std::clamp(static_cast<float>(FireColour >> 24) / 255.0f * 0.625f * 255.0f + 0.5f, 0.0f, 255.0f);
    const std::uint32_t flameColour = WithAlpha(FireColour, static_cast<std::uint32_t>(alpha));
    EffectModelDesc desc;
    desc.position = q;
    desc.scale = {0.78f * f, 2.0f * f, 0.78f * f};
    desc.angle = a;
    desc.colour0 = WithAlpha(flameColour, 0);
    desc.colour1 = flameColour;
    desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
    ++FlamesMade;
    auto* flame = new CEffectModel(0.7, desc, layer);
    if (!flame->Registered() || !flame->Model.CreateTube(24, 1.3f, 1.0f)) {
        delete flame;
        return;
    }
    LoadEffectTexture(flame->Texture, u"effect09");
    flame->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {2.6f * f, 0.5f * f, 2.6f * f}, {}};
    flame->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {a + kEffectPi / 20.0f}, {}};
    flame->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
    flame->CullBack = false;
    flame->DepthTest = !style_.overlay;
}

bool CFireBurstBase::Update(double dt)
{
    const double t = Elapsed;
    const std::int32_t smokeType = style_.overlay ? 5 : LayerType();
    for (std::uint64_t n = CrossedTicks(t, dt, 0.01); n > 0; --n)
        SpawnFireSmoke(Position, FireColour, 0.6, SmokeSize * DrawInRange(0.8f, 1.2f), 0.0, 5.0f, smokeType,
                       !style_.overlay);
    if (Drops.interval != 0.0)
        for (std::uint64_t n = CrossedTicks(t, dt, Drops.interval); n > 0 && DropsMade < Drops.count; --n) SpawnDrop();
    if (FlameSize > 0.0f)
        for (std::uint64_t n = CrossedTicks(t, dt, style_.flameInterval); n > 0 && FlamesMade < style_.flames; --n)
            SpawnFlame();
    return t < style_.seconds;
}

CFire::CFire(const D3DXVECTOR3& position, float dropSize, float bounce, std::int32_t dropCount, std::uint32_t fireColour,
             std::uint32_t dropColour, bool lowLayer, double dropInterval, double dropLifetime, float smokeSize,
             float flameSize)
    : CFireBurstBase(position, {dropSize, bounce, dropCount, dropInterval, dropLifetime}, fireColour, dropColour, lowLayer,
                     smokeSize, flameSize, {false, 2, 0.1, 0.5})
{
}

CMolotov::CMolotov(const D3DXVECTOR3& position, float dropSize, float bounce, std::int32_t dropCount,
                   std::uint32_t fireColour, std::uint32_t dropColour, double dropInterval, double dropLifetime,
                   float smokeSize, float flameSize)
    : CFireBurstBase(position, {dropSize, bounce, dropCount, dropInterval, dropLifetime}, fireColour, dropColour, false,
                     smokeSize, flameSize, {true, 3, 0.18, 0.8})
{
}

CMoveFire::CMoveFire(const D3DXVECTOR3& start, const D3DXVECTOR3& end, std::uint32_t colour, double duration, float size)
    : Duration(duration), Start(start), End(end), Size(size), Colour(colour)
{
    Resources.Texture(u"smoke_00");
}

bool CMoveFire::Update(double dt)
{
    if (!UsableSeconds(Duration)) return false;
    const double t = Elapsed;
    if (CrossedMoment(t, dt, 0.01)) {
        const float w = 2.5f * Size;
        auto* ball = new CBBAfter(PrimitiveDesc(Start, D3DXVECTOR2(w, w), Colour), Duration, 5);
        ball->AfterimageInterval = 0.033;
        ball->AfterimageLifetime = 0.3;
        if (RegisterTexturedPrimitive(u"smoke", ball) != nullptr) {
            MoveTo(*ball, End);
            SizeTo(*ball, 0.0f, 0.0f);
            Envelope(*ball, 0.1f, 1.0f);
        }
        PlaySE(u"ef044", 100, 0.0);
        PlaySE(u"ef064", 100, 0.0);
    }
    const std::uint64_t ticks = CrossedTicks(t, dt, 0.025);
    for (std::uint64_t k = 0; k < ticks; ++k) {
        const double u = ((t - dt) + 0.025 * static_cast<double>(k)) / Duration;
        const D3DXVECTOR3 at = Start + (End - Start) * static_cast<float>(u);
        SpawnSmokeBillow(at, Colour, Size * DrawInRange(0.8f, 1.2f), nullptr, 0.4);
        if (u >= 1.0) return false;
    }
    return true;
}

}  // namespace efEffect

CBillboard* SpawnFireSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, double startTime,
                           float spread, std::int32_t renderType, bool depthTest)
{
    const float w = DrawBetween(0.4f, 0.6f) * size;
    const PrimitiveDesc desc(p, D3DXVECTOR2(w, w), colour, {0.0f, 0.0f, 1.0f, 1.0f}, kEffectTwoPi * DrawUnit());
    auto* puff = new CBillboard(desc, lifetime, renderType);
    if (RegisterTexturedPrimitive(u"smoke_00", puff) == nullptr) return nullptr;
    const float theta = kEffectTwoPi * DrawBelowOne();
    const float m = DrawUnit() * spread;
    const D3DXVECTOR3 push(m * std::cos(theta) * size, 0.0f, m * std::sin(theta) * size);
    const float g = -1.3f - 0.30000007f * DrawUnit();
    const auto l = static_cast<float>(lifetime);
    const float rise = (3.0f * DrawUnit() + 5.0f) * size / (l * l);
    Fly(*puff, D3DXVECTOR3(push.x / l, size / l, push.z / l), D3DXVECTOR3(g * push.x / (l * l), rise, g * push.z / (l * l)));
    SizeTo(*puff, 2.4f * w, 2.4f * w);
    Envelope(*puff, 0.2f, 0.6f);
    puff->DepthTest = depthTest;
    puff->Elapsed = startTime;
    return puff;
}

CBillboard* SpawnMolotovSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, double startTime,
                              float spread, std::int32_t renderType)
{
    return SpawnFireSmoke(p, colour, lifetime, size, startTime, spread, renderType, false);
}

namespace {

struct molotov_recipe_t {
    std::int32_t drops;
    double interval;
    double lifetime;
    float flameFactor;
};

void SpawnMolotovOf(const D3DXVECTOR3& p, float s, const molotov_recipe_t& r)
{
    new efEffect::CMolotov(p, s / 20.0f + 0.3f, 3.0f * s, r.drops, 0xA0C85032u, 0xC8F0321Fu, r.interval, r.lifetime, s,
                           r.flameFactor * s);
}

}  // namespace

void SpawnMolotovBurst(const D3DXVECTOR3& point, float size)
{
    PlaySE(u"ef063", 100, 0.0);
    PlaySE(u"ef064", 100, 0.0);
    SpawnMolotovOf(point, size, {12, 0.04, 1.2, 0.9f});
}

void SpawnMolotovBurstLoud(const D3DXVECTOR3& point, float size)
{
    for (const char16_t* sound : {u"ef063", u"ef064", u"ef704"}) PlaySE(sound, 100, 0.0);
    SpawnMolotovOf(point, size, {15, 0.035, 1.4, 1.0f});
}

void SpawnMolotovBurstRings(const D3DXVECTOR3& point, float size)
{
    for (int i = 0; i < 2; ++i)
        if (CPrimitive* ring = NewPrimitive(u"circle_11", point, 0.4, 4.2f * size, 0x64C85032u, nullptr))
            ring->Elapsed = -0.1 - 0.08 * i;
    if (CPrimitive* flash = NewPrimitive(u"circle_04", point, 0.4, 6.0f * size, 0x64FFFFFFu, nullptr)) flash->Elapsed = -0.1;
    for (const char16_t* sound : {u"ef063", u"ef064", u"ef704", u"ef703"}) PlaySE(sound, 100, 0.0);
    SpawnMolotovOf(point, size, {18, 0.03, 1.6, 1.0f});
}
