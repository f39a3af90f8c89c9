#include "effects/classes/healing.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

constexpr double kSpiralTime = 0.4666666666666666;
constexpr double kHealingSpiralTick = 0.006666666666666667;

}  // namespace

CHealing::CHealing(const D3DXVECTOR3& position, float sizeFactor, std::uint32_t colour, std::int32_t ticks,
                   float sparkleSize, float radius, float height)
    : CEffect(0.0),
      position_(position),
      radius_(radius),
      height_(height),
      particleSize_((std::max(0.0f, radius - 3.0f) / 6.0f + 1.0f) * sizeFactor),
      colour_(colour & 0x00FFFFFFu),
      alphaLevel_(static_cast<std::int32_t>(colour >> 24)),
      ticks_(ticks),
      sparkleSize_(sparkleSize)
{
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) resources_.Texture(name);
    PlaySE(u"ef071", 100, 0.0);
}

void CHealing::SpawnCross(const D3DXVECTOR3& at, bool fountain)
{
    const double lifetime = DrawBetween(0.5f, 0.8f) * 2.0f;
    const float w = DrawBetween(0.4f, 1.0f) * particleSize_;
    const float turn = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), colour_, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    auto* cross = new CBillboard(desc, lifetime, 5);
    if (RegisterTexturedPrimitive(u"cross_00", cross) == nullptr) return;
    if (fountain) {
        const float phi = kEffectTwoPi * DrawBelowOne();
        const float k = DrawUnit() * radius_;
        Fly(*cross, {k * std::cos(phi), 3.0f * DrawUnit() + 5.0f, k * std::sin(phi)}, {0.0f, -10.0f, 0.0f});
    } else {
        MoveTo(*cross, at - D3DXVECTOR3(0.0f, 1.0f + DrawUnit(), 0.0f), EaseSquare);
    }
    const float sense = NextRandom() % 2 == 1 ? -1.0f : 1.0f;
    cross->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {turn + sense * (kEffectTwoPi - kEffectPi * DrawUnit())});
    FlickerAlpha(*cross, static_cast<std::uint32_t>(std::max(alphaLevel_, 0)));
    cross->TimeScale = 1.5;
}

bool CHealing::Sparkle(double dt)
{
    const double before = loopTime_;
    loopTime_ += dt;
    const D3DXVECTOR3 middle(position_.x, position_.y + 0.5f * height_, position_.z);
    for (std::uint64_t n = CrossedTicks(loopTime_, loopTime_ - before, 0.05); n > 0; --n) {
        for (const float k : {2.6f, 4.0f}) {
            const double lifetime = (0.5 * Random01() + 1.0) / 1.5;
            const D3DXVECTOR3 d = RandomDirection();
            const float distance = DrawBetween(0.7f, 1.5f) * radius_;
            const float size = k * DrawBetween(0.8f, 1.2f) * particleSize_;
            SpawnCrossSparkle(middle + d * distance, colour_ | 0xFF000000u, lifetime, size, kEffectPi / 4.0f, 0.0);
        }
        if (++ticksDone_ >= ticks_) return false;
    }
    return true;
}

bool CHealing::Update(double dt)
{
    if (alphaLevel_ == 0) return false;
    if (loopTime_ == 0.0) {
        const std::uint64_t due = CrossedTicks(Elapsed, dt, kHealingSpiralTick);
        for (std::uint64_t k = 0; k < due; ++k) {
            const double tau = Elapsed - dt + static_cast<double>(k) / 150.0;
            const auto u = static_cast<float>(std::min(tau, kSpiralTime) / kSpiralTime);
            const float theta = 4.0f * kEffectPi * u;
            const float rho = std::sqrt(std::sqrt(1.0f - u)) * radius_;
            const D3DXVECTOR3 centre(position_.x, position_.y + u * height_, position_.z);
            const D3DXVECTOR3 o(rho * std::cos(theta), 0.0f, rho * std::sin(theta));
            SpawnCross(centre - o, false);
            SpawnCross(centre + o, false);
        }
    }
    if (CrossedMoment(Elapsed, dt, kSpiralTime)) {
        const D3DXVECTOR3 top(position_.x, position_.y + height_, position_.z);
        for (int i = 0; i < 32; ++i) SpawnCross(top, true);
        if (ticks_ <= 0) return false;
        if (sparkleSize_ > 0.0f) {
            SpawnCrossSparkle(D3DXVECTOR3(position_.x, position_.y + 0.5f * height_, position_.z), colour_ | 0xFF000000u,
                              0.8333333333333334, sparkleSize_, kEffectPi / 4.0f, 0.0);
            if (sound_) PlaySE(u"ef112", 100, 0.0);
        } else if (sound_) {
            PlaySE(u"ef108", 100, 0.0);
        }
    }
    if (ticks_ > 0 && Elapsed >= kSpiralTime) return Sparkle(dt);
    return true;
}

CPointCure::CPointCure(const D3DXVECTOR3& position, std::uint32_t colour, bool large, float factor, float size)
    : CEffect(0.0), position_(position), size_(size), colour_(colour), large_(large), factor_(factor)
{
    PlaySE(u"ef70z", 100, 0.0);
}

void CPointCure::SetActive(int level) { colour_ = WithAlpha(colour_, static_cast<std::uint32_t>(level) & 0xFFu); }

void CPointCure::SpawnWind()
{
    auto* wind = new CPrimitive(PrimitiveDesc(position_, {0.0f, 0.0f}, colour_), 5, kOrientTurnTowards,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.5);
    if (RegisterTexturedPrimitive(u"wind_00", wind) == nullptr) return;
    SizeTo(*wind, 1.4f * size_, 1.4f * size_);
    wind->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {kEffectTwoPi});
    Envelope(*wind, 0.1f, 0.8f);
    wind->Orientation = RandomDirection();
}

void CPointCure::SpawnCrossFlash(float rotation)
{
    const PrimitiveDesc desc(position_, {0.0f, 0.0f}, colour_ | 0xFF000000u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* flash = StartParticle(u"cross_01", new CBillboard(desc, 0.7, 5));
    if (flash == nullptr) return;
    SizeTo(*flash, 2.0f * size_ * factor_, 2.0f * size_ * factor_, EaseSineArch);
    Envelope(*flash, 0.1f, 0.6f);
}

void CPointCure::Burst()
{
    for (int i = 0; i < 32; ++i) {
        const double lifetime = 0.6 + 0.099999964 * DrawUnit();
        const float w = (0.07f * DrawUnit() + 0.03f) * size_;
        auto* glow = new CBillboard(PrimitiveDesc(position_, D3DXVECTOR2(w, w), HalveAlpha(colour_)), lifetime, 5);
        if (RegisterTexturedPrimitive(u"ball_03", glow) == nullptr) continue;
        const D3DXVECTOR3 d = RandomDirection();
        const float distance = DrawBetween(1.5f * size_, 0.7f * size_);
        MoveTo(*glow, position_ + d * distance, EaseSqrt);
        Envelope(*glow, 0.1f, 0.7f);
    }
    SpawnCrossFlash(kEffectPi / 4.0f);
    if (large_) {
        SpawnCrossFlash(0.0f);
        if (CBillboard* ring = StartParticle(u"circle_30", new CBillboard(PrimitiveDesc(position_, {0.0f, 0.0f}, colour_), 0.7, 5))) {
            SizeTo(*ring, 2.5f * size_ * factor_, 2.5f * size_ * factor_, EaseSqrt);
            Envelope(*ring, 0.0f, 0.7f);
        }
    }
    PlaySE(large_ ? u"ef014" : u"ef228", 100, 0.1);
}

bool CPointCure::Update(double dt)
{
    if (Elapsed < 0.3)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.03); n > 0; --n) SpawnWind();
    if (CrossedMoment(Elapsed, dt, 0.4)) {
        Burst();
        return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnHealingLoop(const D3DXVECTOR3& p, float size)
{
    new efEffect::CHealing(p, 1.0f, 0xC8643296u, 6, 3.6f * size, size, 2.0f * size);
}

void SpawnBlueHealing(const D3DXVECTOR3& p, float size, float height)
{
    new efEffect::CHealing(p, 0.9f, 0xC86464C8u, 0, 0.0f, size, height);
}

void SpawnPurpleHealing(const D3DXVECTOR3& p, float size, float height)
{
    new efEffect::CHealing(p, 0.9f, 0xC8A050F0u, 0, 0.0f, size, height);
}

namespace {

D3DXVECTOR3 ColumnGround(const D3DXVECTOR3& p, float radius)
{
    const float reach = std::sqrt(DrawUnit()) * 1.3f * radius;
    const float u = kEffectTwoPi * DrawBelowOne();
    return p + D3DXVECTOR3(reach * std::cos(u), 0.0f, reach * std::sin(u));
}

}  // namespace

efEffect::CHealing* SpawnLightColumn(const D3DXVECTOR3& p, float radius, float height)
{
    for (int c = 0; c < 40; ++c) {
        const D3DXVECTOR3 g = ColumnGround(p, radius);
        const float drop = (0.35f * DrawUnit() + 1.4f) * height;
        const float q = (0.02f * DrawUnit() + 0.02f) * 3.0f * radius;
        auto* streak = new CPrimitive(PrimitiveDesc(g + D3DXVECTOR3(0.0f, drop, 0.0f), D3DXVECTOR2(q, q), 0xC8FFFFFFu), 5,
                                      kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1.6);
        if (RegisterTexturedPrimitive(u"ball_02", streak) == nullptr) continue;
        streak->FaceCamera = true;
        MoveTo(*streak, g);
        Envelope(*streak, 0.1f, 0.9f);
        streak->Elapsed = -0.02 * c;
    }
    for (int i = 0; i < 40; ++i) {
        const float v = static_cast<float>(i) / 40.0f;
        const D3DXVECTOR3 g = ColumnGround(p, radius);
        const float r = DrawUnit();
        const float y = (0.4f * r - 0.2f + 1.0f - 0.6f * v) * (0.35f * DrawUnit() + 1.4f) * height;
        const float size = (0.15f * DrawUnit() + 0.15f) * radius;
        const PrimitiveDesc desc(g + D3DXVECTOR3(0.0f, y, 0.0f), D3DXVECTOR2(size, size), 0xFFFFFFFFu,
                                 {0.0f, 0.0f, 1.0f, 1.0f}, kEffectPi / 4.0f);
        if (CBillboard* twinkle = StartParticle(u"cross_01", new CBillboard(desc, 0.3, 5), 0.02 * i))
            Envelope(*twinkle, 0.4f, 0.6f);
    }
    auto* healing = new efEffect::CHealing(p, 0.9f, 0xC8A050F0u, 0, 0.0f, radius, height);
    healing->Elapsed = -0.3;
    return healing;
}
