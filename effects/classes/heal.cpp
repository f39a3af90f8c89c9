#include "effects/classes/heal.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

constexpr double kSpiralSeconds = 0.7;
constexpr double kSpiralTick = 0.02;
constexpr double kSparkleTick = 0.05;
constexpr double kSimpleCrossTick = 0.01;
constexpr double kSimpleSparkleTick = 0.1;
constexpr std::int32_t kSimpleSparklePairs = 2;
constexpr std::uint32_t kSimpleRgb = 0x5050F0u;
constexpr std::uint32_t kSimpleAlpha = 200;
constexpr int kBurstCrosses = 32;

// A small and a large star sparkle at random about the centre, (0.7 .. 1.5) times the reach away.
void SpawnSparklePair(const D3DXVECTOR3& centre, float reach, std::uint32_t rgb, float size)
{
    for (const float k : {2.0f, 4.0f}) {
        const double lifetime = 1.0 + 0.5 * DrawUnit();
        const D3DXVECTOR3 d = RandomDirection();
        const D3DXVECTOR3 at = centre + d * ((0.7f + 0.8f * DrawUnit()) * reach);
        const float w = (0.8f + 0.40000004f * DrawUnit()) * k * size;
        SpawnCrossSparkle(at, 0xFF000000u | rgb, lifetime, w, kEffectPi / 4.0f, 0.0);
    }
}

// A "cross_00" particle of the heals' size and spin, registered; null when it cannot be.
CBillboard* NewHealCross(const D3DXVECTOR3& at, std::uint32_t rgb, float size)
{
    const double lifetime = (0.5 + 0.3 * DrawUnit()) * 2.2;
    const float w = (0.4f + 0.6f * DrawUnit()) * size;
    const float turn = DrawUnit() * kEffectTwoPi;
    const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), rgb, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    return RegisterTexturedPrimitive(u"cross_00", new CBillboard(desc, lifetime, 5));
}

}  // namespace

CHeal::CHeal(const D3DXVECTOR3& position, std::uint32_t colour, std::int32_t count, bool crossForm, float spread,
             float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      position_(position),
      spread_(spread),
      size_(size),
      colour_(colour),
      rgb_(colour & 0x00FFFFFFu),
      alpha_(colour >> 24),
      count_(count),
      crossForm_(crossForm)
{
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) resources_.Texture(name);
    PlaySE(u"ef071", 100, 0.0);
}

void CHeal::SpawnSpiralParticle(const D3DXVECTOR3& at)
{
    const double lifetime = (0.5 + 0.3 * DrawUnit()) * (crossForm_ ? 2.2 : 1.0);
    const float w = (0.4f + 0.6f * DrawUnit()) * size_;
    const float turn = DrawUnit() * kEffectTwoPi;
    const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), crossForm_ ? rgb_ : colour_, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    CBillboard* particle = RegisterTexturedPrimitive(crossForm_ ? u"cross_00" : u"ball_05", new CBillboard(desc, lifetime, 5));
    if (particle == nullptr) return;
    // Sinks with the square of its age.
    particle->SetChannel(kChannelPosition, AnimDrift3, EaseSquare, {0.0f, -(0.5f + 0.5f * DrawUnit()), 0.0f});
    if (crossForm_) {
        const float sense = (NextRandom() & 1u) != 0 ? -1.0f : 1.0f;
        particle->SetChannel(kChannelRotation, AnimLerp1, EaseLinear,
                             {turn + sense * (kEffectTwoPi - kEffectPi * DrawUnit())});
        FlickerAlpha(*particle, alpha_);
    } else {
        Envelope(*particle, 0.1f, 0.7f);
    }
    particle->DepthTest = true;
}

void CHeal::Spiral(double dt)
{
    const std::uint64_t due = CrossedTicks(Elapsed, dt, kSpiralTick);
    for (std::uint64_t k = 0; k < due; ++k) {
        const double te = (Elapsed - dt) + kSpiralTick * static_cast<double>(k);
        const auto i = static_cast<float>(std::min(te, kSpiralSeconds) / kSpiralSeconds);
        const float g = 4.0f * kEffectPi * i;
        const float m = 3.0f * spread_ * std::sqrt(std::sqrt(1.0f - i));
        const D3DXVECTOR3 centre(position_.x, position_.y + 5.0f * spread_ * i, position_.z);
        const D3DXVECTOR3 arm(m * std::cos(g), 0.0f, m * std::sin(g));
        SpawnSpiralParticle(centre - arm);
        SpawnSpiralParticle(centre + arm);
    }
}

void CHeal::Burst()
{
    const D3DXVECTOR3 top(position_.x, position_.y + 5.0f * spread_, position_.z);
    for (int c = 0; c < kBurstCrosses; ++c) {
        CBillboard* cross = NewHealCross(top, rgb_, size_);
        if (cross == nullptr) continue;
        const float a = DrawBelowOne() * kEffectTwoPi;
        const float r = 3.0f * DrawUnit();
        Fly(*cross, {r * std::cos(a), 3.0f * DrawUnit() + 5.0f, r * std::sin(a)}, {0.0f, -10.0f, 0.0f});
        FlickerAlpha(*cross, alpha_);
        cross->DepthTest = true;
    }
}

bool CHeal::Sparkle(double dt)
{
    if (pairsDone_ >= count_) return true;
    const D3DXVECTOR3 centre(position_.x, position_.y + 2.5f * spread_, position_.z);
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSparkleTick); n > 0; --n) {
        SpawnSparklePair(centre, 3.0f * spread_, rgb_, size_);
        if (++pairsDone_ == count_) return false;
    }
    return true;
}

bool CHeal::Update(double dt)
{
    if (stopped_) return false;
    if (sparkling_) return Sparkle(dt);
    Spiral(dt);
    if (Elapsed < kSpiralSeconds) return true;
    if (!crossForm_) return false;
    Burst();
    // A count below 1 has no sparkles to wait for.
    if (count_ <= 0) return false;
    sparkling_ = true;
    Elapsed = 0.0;
    PlaySE(u"ef108", 100, 0.0);
    return true;
}

CSimpleHeal::CSimpleHeal(const D3DXVECTOR3& position, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterNone), position_(position), size_(size)
{
}

void CSimpleHeal::SpawnCross()
{
    const D3DXVECTOR3 d = RandomDirection();
    const float reach = (0.5f + 0.70000005f * DrawUnit()) * 3.0f;
    const D3DXVECTOR3 start = D3DXVECTOR3(position_.x, position_.y + 4.5f, position_.z) + d * reach;
    CBillboard* cross = NewHealCross(start, kSimpleRgb, size_);
    if (cross == nullptr) return;
    MoveTo(*cross, D3DXVECTOR3(start.x, start.y - 3.0f - 2.0f * DrawUnit(), start.z), EaseSquare);
    FlickerAlpha(*cross, kSimpleAlpha);
    cross->DepthTest = true;
}

bool CSimpleHeal::Update(double dt)
{
    if (stopped_) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSimpleCrossTick); n > 0; --n) SpawnCross();
    const D3DXVECTOR3 centre(position_.x, position_.y + 2.5f, position_.z);
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSimpleSparkleTick); n > 0 && pairsDone_ < kSimpleSparklePairs; --n) {
        SpawnSparklePair(centre, 3.0f, kSimpleRgb, size_);
        ++pairsDone_;
    }
    return Elapsed < 0.4;
}

}  // namespace efEffect

float HealSpread(const EffectRequest& request) { return request.param2 == 0.0f ? 1.0f : request.param2; }

efEffect::CHeal* PlayPlainHeal(const EffectRequest& request)
{
    return new efEffect::CHeal(request.position, 0xC828C828u, 0, false, HealSpread(request), request.scale);
}

efEffect::CHeal* PlayCrossHeal(const EffectRequest& request)
{
    return new efEffect::CHeal(request.position, 0xC85050F0u, SaturatingInt(request.param1), true, HealSpread(request),
                               request.scale);
}

efEffect::CSimpleHeal* NewSimpleHeal(const EffectRequest& request)
{
    return new efEffect::CSimpleHeal(request.position, request.scale);
}
