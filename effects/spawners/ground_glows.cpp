/*
 * Makes the small glowing quads from which longer ground effects are built. Each function draws
 * random sizes and places where it needs them, creates one particle or a pair, registers it with a
 * texture, and only then sets growth, movement and fading. A failed registration ends that
 * particle's setup early. Nothing is kept between calls, and only the flat glow is handed back for
 * the caller to adjust.
 */
#include "effects/spawners/ground_glows.h"

#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Shared axis of the flat glows and the ring streaks.
const D3DXVECTOR3 kGlowUp(0.0f, 1.0f, 0.0f);

// The star or halo of a twinkle: grows from the start size to the size at half its life and back.
CBillboard* Twinkle(std::u16string_view texture, const D3DXVECTOR3& p, std::uint32_t colour, double lifetime,
                    float startSize, float size, float rotation, double delay)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(startSize, startSize), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* twinkle = StartParticle(texture, new CBillboard(desc, lifetime, 5), delay);
    if (twinkle == nullptr) return nullptr;
    SizeTo(*twinkle, size, size, EaseSineArch);
    Envelope(*twinkle, 0.1f, 0.6f);
    return twinkle;
}

}  // namespace

void SpawnCrossSparkle(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float rotation,
                       double delay)
{
    Twinkle(u"cross_01", p, colour, lifetime, 0.0f, size, rotation, delay);
    // The halo pulses only between 0.3 and 0.4 of the size, while the star starts from nothing. An
    // alpha of 0xC8 (200) gives the halo 66 by integer division.
    Twinkle(u"circle_01", p, WithAlpha(colour, (colour >> 24) / 3), lifetime, 0.3f * size, 0.4f * size, 0.0f, delay);
}

CPrimitive* NewFlatGlow(std::u16string_view texture, const D3DXVECTOR3& p, float size, std::uint32_t colour,
                        double lifetime, std::int32_t renderType)
{
    auto* glow = new CPrimitive(PrimitiveDesc(p, D3DXVECTOR2(size, size), colour), renderType, kOrientSpin, kGlowUp,
                                lifetime);
    // Callers must test the result for null before changing the glow further.
    if (RegisterTexturedPrimitive(texture, glow) == nullptr) return nullptr;
    Envelope(*glow, 0.1f, 0.7f);
    return glow;
}

void SpawnRingStreak(const D3DXVECTOR3& centre, float size, std::uint32_t colour, std::int32_t renderType)
{
    // Here p is a length, not a position. With size 10 and a draw of 0.5 it is 3, which makes a
    // quad 0.3 wide and 6 tall.
    const float p = (0.2f * DrawUnit() + 0.2f) * size;
    const float r1 = (0.1f * DrawUnit() + 0.9f) * 0.9f * size;
    const float u = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 from = centre + D3DXVECTOR3(std::cos(u), 0.0f, std::sin(u)) * r1;
    const float rise = (0.9f * DrawUnit() + 1.8f) * 0.5f * size;
    // The same angle u is used at both ends, so the streak leaves the ring straight outward by an
    // eighth of its radius, without drifting sideways. For draws from 0 to 1 it climbs 0.9 to 1.35
    // of the size.
    const D3DXVECTOR3 to = centre + D3DXVECTOR3(1.125f * r1 * std::cos(u), rise, 1.125f * r1 * std::sin(u));
    auto* streak = new CPrimitive(PrimitiveDesc(from, D3DXVECTOR2(0.1f * p, 2.0f * p), colour), renderType,
                                  kOrientSpin, kGlowUp, 1.2);
    if (RegisterTexturedPrimitive(u"ball_03", streak) == nullptr) return;
    FlyStreak(*streak, from, to);
}

void SpawnDiscMote(const D3DXVECTOR3& centre, float size, std::u16string_view texture, std::uint32_t colour,
                   std::int32_t renderType)
{
    // The radius is drawn directly rather than through a square root, so an even draw places motes
    // more densely near the centre than at the rim.
    const float r = DrawUnit();
    const float u = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 m = centre + D3DXVECTOR3(std::cos(u), 0.0f, std::sin(u)) * (r * size);
    const float radius = (0.2f * DrawUnit() + 0.2f) * size;
    const float rise = (0.5f * DrawUnit() + 2.0f) * size;
    auto* mote = new CBillboard(PrimitiveDesc(m, D3DXVECTOR2(radius, 2.0f * radius), colour), 1.4, renderType);
    if (RegisterTexturedPrimitive(texture, mote) == nullptr) return;
    // Only the height changes, by 2 to 2.5 times the size, so a mote stays above the spot where it
    // began.
    MoveTo(*mote, m + D3DXVECTOR3(0.0f, rise, 0.0f));
    Envelope(*mote, 0.1f, 0.7f);
}
