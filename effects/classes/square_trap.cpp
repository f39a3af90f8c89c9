/*
 * Keeps a ground marker alive by laying short-lived glows over each other at fixed intervals. The
 * base class's Update decides whether to end, pause or emit, and the derived classes supply Emit,
 * which turns crossed ticks into new particles. Each glow takes the position and size current at
 * its creation, so a change made through the setters shows in later glows.
 */
#include "effects/classes/square_trap.h"

#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace efEffect {
namespace {

// Grows from nothing to the size.
void Unfold(CBillboard* particle, float size)
{
    // Accepts null, so a spawner's result can be passed straight in even when the particle was
    // refused.
    if (particle != nullptr) SizeTo(*particle, size, size, EaseSqrt);
}

// A camera-facing twin of a flat glow.
CBillboard* NewUprightGlow(std::u16string_view texture, const D3DXVECTOR3& p, float size, std::uint32_t colour,
                           double lifetime)
{
    auto* glow = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(size, size), colour), lifetime, 5);
    if (RegisterTexturedPrimitive(texture, glow) == nullptr) return nullptr;
    Envelope(*glow, 0.1f, 0.7f);
    return glow;
}

}  // namespace

CGroundMarker::CGroundMarker(const D3DXVECTOR3& position, float size) : CEffect(0.0), Position(position), Size(size) {}

bool CGroundMarker::Update(double dt)
{
    // Tested before the pause flag, so that a paused marker can still be ended.
    if (Stopped) return false;
    if (Emitting) Emit(dt);
    return true;
}

CSquareTrap::CSquareTrap(const D3DXVECTOR3& position, float size, std::uint32_t colour)
    : CGroundMarker(position, size), Colour(colour)
{
}

void CSquareTrap::Emit(double dt)
{
    // The alphas below are multiplied before dividing, as integer division first would lose the
    // fraction. An alpha of 255 gives 120 for the black square, 76 for the inner one and 178 for
    // the unfolding one.
    const std::uint32_t a = Colour >> 24;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.2); n > 0; --n)
        NewFlatGlow(u"square01", Position, 1.2f * Size, WithAlpha(0, a * 120 / 255), 0.5, 2);
    // A new glow each 0.1 s with a life of 0.5 s keeps about five overlapping, which hides the
    // individual fades.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n)
        NewFlatGlow(u"square03", Position, 0.9f * Size, WithAlpha(Colour, a * 3 / 10), 0.5, 5);
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.9); n > 0; --n)
        Unfold(NewFlatGlow(u"square02", Position, 0.0f, WithAlpha(Colour, a * 7 / 10), 2.4, 5), Size);
}

CFlowerLight::CFlowerLight(const D3DXVECTOR3& position, float size) : CGroundMarker(position, size) {}

void CFlowerLight::Emit(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        NewFlatGlow(u"circle_02", Position, 0.9f * Size, 0x28969632u, 0.5, 5);
        NewUprightGlow(u"circle_02", Position, 0.9f * Size, 0x28969632u, 0.5);
    }
    // A ring every 0.9 s that lives 2.4 s leaves two or three visible at different stages of
    // growth. The flat and the upright one start together and grow alike.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.9); n > 0; --n) {
        Unfold(NewFlatGlow(u"circle_11", Position, 0.0f, 0x3C969632u, 2.4, 5), 1.2f * Size);
        Unfold(NewUprightGlow(u"circle_11", Position, 0.0f, 0x3C969632u, 2.4), 1.2f * Size);
    }
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) SpawnRingStreak(Position, Size, 0x78969632u, 5);
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n)
        SpawnDiscMote(Position, Size, u"ball_02", 0x5D969632u, 5);
}

}  // namespace efEffect
