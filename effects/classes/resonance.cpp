/*
 * Steps through a colour table on a fixed tick, spawning a flat ring and a textured tube for each
 * entry. The effect keeps just a colour index, which serves as position in the table, count of
 * rings and end condition; the spawned particles animate by themselves.
 */
#include "effects/classes/resonance.h"

#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

constexpr double kResonanceTick = 0.09;
constexpr double kResonanceRingLife = 0.4;

// The colour with its alpha at five eighths, rounded to the nearest step.
std::uint32_t FadedFiveEighths(std::uint32_t colour)
{
    // An alpha of 0xC8 (200) becomes 125, or 0x7D.
    const float alpha = static_cast<float>(colour >> 24) / 255.0f * 0.625f;
    const auto rounded = static_cast<std::uint32_t>(std::floor(alpha * 255.0f + 0.5f));
    return WithAlpha(colour, rounded > 255u ? 255u : rounded);
}

void SpawnResonanceTube(const D3DXVECTOR3& position, float size, std::uint32_t colour)
{
    const float turn = kEffectTwoPi * DrawUnit();
    EffectModelDesc desc;
    desc.position = position;
    desc.scale = {0.4f * size, 0.3f * size, 0.4f * size};
    desc.angle = turn;
    desc.colour0 = desc.colour1 = FadedFiveEighths(colour);
    desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
    auto* tube = new CEffectModel(kResonanceRingLife, desc, 5);
    if (!tube->Model.CreateTube(24, 1.3f, 1.0f)) {
        delete tube;
        return;
    }
    LoadEffectTexture(tube->Texture, u"effect01");
    // Only colour0 loses its alpha here; colour1 keeps the five-eighths value set through the
    // descriptor.
    tube->Base.colour0 = WithAlpha(tube->Base.colour0, 0);
    tube->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {2.0f * size, 0.1f * size, 2.0f * size}, {}};
    tube->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {turn + kEffectPi / 20.0f}, {}};
    tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
}

}  // namespace

namespace efEffect {

CResonance::CResonance(const D3DXVECTOR3& position, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), position_(position), size_(size)
{
}

void CResonance::EmitRing()
{
    const std::uint32_t c0 = kResonanceColours[static_cast<std::size_t>(colourIndex_)];
    // The remainder wraps the last ring back to the first colour: index 6 looks up 7 % 7 = 0.
    const std::uint32_t c1 = kResonanceColours[static_cast<std::size_t>(colourIndex_ + 1) % kResonanceColours.size()];
    const float start = 0.64f * size_;
    const PrimitiveDesc desc(position_, D3DXVECTOR2(start, start), c0);
    auto* ring = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), kResonanceRingLife);
    // If the ring cannot be started, the tube still follows and the index still advances, so the
    // effect reaches its end regardless.
    if (StartParticle(u"circle_18", ring) != nullptr) {
        SizeTo(*ring, 3.2f * size_, 3.2f * size_);
        Envelope(*ring, 0.0f, 0.7f);
        ring->DepthTest = true;
        ColourTo(*ring, c1);
    }
    SpawnResonanceTube(position_, size_, c0);
    ++colourIndex_;
}

bool CResonance::Update(double dt)
{
    const auto last = static_cast<std::int32_t>(kResonanceColours.size());
    // A long frame may cross several boundaries and emits a ring for each. The index test inside
    // the loop keeps EmitRing within the table: from index 5, three crossings give two rings.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kResonanceTick); n > 0 && colourIndex_ < last; --n) EmitRing();
    return colourIndex_ < last;
}

}  // namespace efEffect
