/*
 * Runs a healing area in two phases on one clock. Until kCrossTime, Update raises crosses at a
 * steady rate; the frame that passes that moment plays a sound, with a large central sparkle if
 * one was asked for, and from then on pairs of sparkles flash until the tick limit ends the
 * effect. The crosses and sparkles are effects of their own, so they can outlive the area that
 * made them.
 */
#include "effects/classes/area_healing.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/sakura.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

constexpr double kCrossTime = 7.0 / 15.0;

}  // namespace

// The cross factor stays at factor for sizes up to 3 and grows by a sixth of it per unit above:
// size 9 with factor 1 gives 6 / 6 + 1 = 2.
CAreaHealing::CAreaHealing(const D3DXVECTOR3& position, float size, float height, float factor, float sparkleSize)
    : CEffect(0.0),
      position_(position),
      size_(size),
      height_(height),
      crossFactor_((std::max(0.0f, size - 3.0f) / 6.0f + 1.0f) * factor),
      sparkleSize_(sparkleSize)
{
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) resources_.Texture(name);
    PlaySE(u"ef071", 100, 0.0);
}

void CAreaHealing::RaiseCross()
{
    const double lifetime = (0.3f * DrawUnit() + 0.5f) * 2.0f;
    const float size = (0.6f * DrawUnit() + 0.4f) * crossFactor_;
    const float turn = kEffectTwoPi * DrawUnit();
    const float u = kEffectTwoPi * DrawBelowOne();
    // The square root spreads the crosses evenly over the disc; a plain draw would crowd them at
    // the middle.
    const float reach = std::sqrt(DrawUnit()) * size_;
    const D3DXVECTOR3 g = position_ + D3DXVECTOR3(reach * std::cos(u), DrawUnit() * height_ / 2.0f, reach * std::sin(u));
    const PrimitiveDesc desc(g, D3DXVECTOR2(size, size), colour_, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    auto* cross = new CBillboard(desc, lifetime, 5);
    // The result is kept and tested after the remaining draws, so a refused cross uses up as many
    // random numbers as a shown one. A refused cross must not be touched.
    const bool registered = RegisterTexturedPrimitive(u"cross_00", cross) != nullptr;
    const float top = g.y + height_ / 2.0f + DrawUnit() * height_ / 2.0f;
    const float sense = NextRandom() % 2 == 1 ? -1.0f : 1.0f;
    // Turns by 2π less a drawn part of π, in either sense: a draw of 0.5 gives three quarters of a
    // turn.
    const float spin = turn + sense * (kEffectTwoPi - kEffectPi * DrawUnit());
    const std::uint32_t n = NextRandom();
    if (!registered) return;
    cross->TimeScale = 1.5;
    cross->SetChannel(kChannelPosition, AnimLerp3, EaseSquare, {g.x, top, g.z});
    cross->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {spin});
    // The remainder gives 128 to 254, so at the initial level of 200 the peak alpha lies between
    // about 0.39 and 0.78.
    const float alpha = static_cast<float>((n % 127) + 128) * static_cast<float>(alphaLevel_) / 255.0f / 255.0f;
    cross->SetChannel(kChannelAlpha, AnimLerp1, EaseRapidPulse, {alpha});
}

void CAreaHealing::FlashSparkles()
{
    for (const float k : {2.6f, 4.0f}) {
        const double lifetime = (0.5 * Random01() + 1.0) / 1.5;
        const float r = (0.7f * DrawUnit() + 0.6f) * size_;
        const float u = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 at = position_ + D3DXVECTOR3(r * std::cos(u), height_ / 2.0f, r * std::sin(u));
        const float size = (0.4f * DrawUnit() + 0.8f) * crossFactor_ * k;
        // colour_ has no alpha bits, so full alpha is put in here.
        SpawnCrossSparkle(at, colour_ | 0xFF000000u, lifetime, size, kEffectPi / 4.0f, 0.0);
    }
}

bool CAreaHealing::Update(double dt)
{
    if (alphaLevel_ == 0) return false;
    // Tests the start of the frame, so the frame that crosses the limit still raises its crosses.
    // At 150 a second the phase makes about 70.
    if (Elapsed - dt < kCrossTime)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 1.0 / 150.0); n > 0; --n) RaiseCross();
    if (CrossedMoment(Elapsed, dt, kCrossTime)) {
        if (sparkleTicks_ == 0) return false;
        if (sparkleSize_ > 0.0f) {
            SpawnCrossSparkle(position_ + D3DXVECTOR3(0.0f, height_ / 2.0f, 0.0f), colour_ | 0xFF000000u, 0.8333,
                              sparkleSize_, kEffectPi / 4.0f, 0.0);
            if (sound_) PlaySE(u"ef112", 100, 0.0);
        } else if (sound_) {
            PlaySE(u"ef108", 100, 0.0);
        }
    }
    if (Elapsed < kCrossTime) return true;
    // Ticks are counted per frame, so a long frame may flash several pairs; the return inside the
    // loop still stops it at the limit.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.05); n > 0; --n) {
        FlashSparkles();
        if (++sparkleTickCount_ >= sparkleTicks_) return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnAreaHealing(const D3DXVECTOR3& p, float size, float height)
{
    new efEffect::CAreaHealing(p, size, height, 1.0f, 1.2f * size);
}

void SpawnLeafHealing(const D3DXVECTOR3& p, float scale, float height)
{
    new efEffect::CAreaHealing(p, scale, height, 1.0f, 1.2f * scale);
    // About 9 leaves per unit of scale in each burst: a scale of 10 gives about 90, three times
    // over.
    const std::int32_t leaves = SaturatingInt(10.0f * 0.9f * scale);
    for (int j = 0; j < 3; ++j)
        new efEffect::CSakura(u"leaf00", p + D3DXVECTOR3(0.0f, 0.7f * height, 0.0f), 0.5f, 0xD2FFFFFFu, 1.4f * 0.9f * scale,
                              leaves, p.y, 2, true, 3.0, 0.2 * j);
}
