/*
 * Builds a lasting circle from a steady stream of spawned pieces. Update turns elapsed time into
 * counts of crossed ticks and calls the matching spawner that often, so the spawn rate follows
 * time and not the frame rate. Three flags carry the light or dark turn of rings, streaks and
 * motes from one spawn to the next.
 */
#include "effects/classes/yinyang.h"

#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

// A grey of the given alpha: the render type decides whether it lightens or darkens.
std::uint32_t Grey(double alpha) { return WithAlpha(0x808080u, static_cast<std::uint32_t>(alpha)); }

}  // namespace

CYinyang::CYinyang(const D3DXVECTOR3& position, float size) : CEffect(0.0), position_(position), size_(size) {}

void CYinyang::SpawnSymbol(double angle)
{
    const auto a = static_cast<float>(angle);
    const PrimitiveDesc desc(position_, D3DXVECTOR2(0.9f * size_, 0.9f * size_), 0x24FFFFFFu, {0.0f, 0.0f, 1.0f, 1.0f}, a);
    auto* symbol = new CPrimitive(desc, 2, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.5);
    if (RegisterTexturedPrimitive(u"yinyang", symbol) == nullptr) return;
    symbol->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {a + 0.1f});
    Envelope(*symbol, 0.3f, 0.7f);
}

void CYinyang::SpawnCircle()
{
    // The flag starts false, so the first ring gets type 6 with an alpha of about 224 and the next
    // type 5 with about 112.
    const std::uint32_t colour = Grey(160.0 * (lightCircle_ ? 0.7 : 1.4));
    const std::int32_t renderType = lightCircle_ ? 5 : 6;
    lightCircle_ = !lightCircle_;
    if (CPrimitive* circle = NewFlatGlow(u"circle_04", position_, 0.8f * size_, colour, 2.4, renderType))
        SizeTo(*circle, 1.2f * size_, 1.2f * size_, EaseSqrt);
}

void CYinyang::SpawnStreak()
{
    const std::uint32_t colour = Grey(160.0 * (lightStreak_ ? 0.6 : 1.5));
    const std::int32_t renderType = lightStreak_ ? 5 : 6;
    lightStreak_ = !lightStreak_;
    SpawnRingStreak(position_, size_, colour, renderType);
}

void CYinyang::SpawnMote()
{
    const std::uint32_t colour = Grey(100.0 * (lightMote_ ? 0.6 : 0.9));
    lightMote_ = !lightMote_;
    // The flag has already flipped, so true here means it was false when the alpha was chosen: 90
    // goes with type 6, 60 with type 5.
    if (lightMote_)
        SpawnDiscMote(position_, size_, u"ball_03", colour, 6);
    else
        SpawnDiscMote(position_, size_, u"ball_02", colour, 5);
}

bool CYinyang::Update(double dt)
{
    const std::uint64_t symbols = CrossedTicks(Elapsed, dt, 0.03);
    // Elapsed - dt is the time before this update, so symbols spawned together still get their own
    // angles: Elapsed 1.09, dt 0.09 and three ticks give 0.5, 0.515 and 0.53.
    for (std::uint64_t k = 0; k < symbols; ++k) SpawnSymbol(0.5 * (static_cast<double>(k) * 0.03 + Elapsed - dt));
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.7); n > 0; --n) SpawnCircle();
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.05); n > 0; --n) SpawnStreak();
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.05); n > 0; --n) SpawnMote();
    return true;
}

}  // namespace efEffect
