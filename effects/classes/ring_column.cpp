/*
 * Builds pillars of light from two parts: a stack of spinning discs and a shower of rising sparks.
 * Nothing here runs per frame; every delay is written as a negative elapsed time on the particle,
 * so a whole pillar is set up in one call and then unfolds by itself.
 */
#include "effects/classes/ring_column.h"

#include <cmath>

#include "base/random.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

// The composite pillars stand this high whatever their size.
constexpr float kColumnHeight = 9.0f;

// Ten steps of perStep sparks, the last starting at 0.45 s: 20 sparks for the single pillar and 30
// for the pentagon.
void SpawnColumnSparks(const D3DXVECTOR3& p, float size, int perStep)
{
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < perStep; ++k) SpawnRisingSpark(p, size, kColumnHeight, size / 6.0f, 0.05 * i);
}

}  // namespace

void SpawnSpinStack(const D3DXVECTOR3& p, std::u16string_view texture, float width, float height)
{
    for (int i = 0; i < 10; ++i) {
        // The same number is the disc's delay in seconds and its starting angle in radians, so the
        // stack is twisted as it builds. Disc 5 appears after 0.3 s, turned by 0.3, at half the
        // height; the top disc sits at nine tenths.
        const double t = 0.06 * i;
        const auto turn = static_cast<float>(t);
        const D3DXVECTOR3 at(p.x, p.y + static_cast<float>(i) / 10.0f * height, p.z);
        const PrimitiveDesc desc(at, D3DXVECTOR2(width, width), 0x502828C8u, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
        CBillboard* disc = RegisterTexturedPrimitive(texture, new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1.4));
        if (disc == nullptr) continue;
        disc->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {turn + 0.4f});
        Envelope(*disc, 0.1f, 0.7f);
        disc->Elapsed = -t;
    }
}

void SpawnRisingSpark(const D3DXVECTOR3& p, float radius, float height, float size, double delay)
{
    const double lifetime = 0.8 + 0.3999999999999999 * Random01();
    const float y0 = height / 5.0f;
    const float a = kEffectTwoPi * DrawBelowOne();
    const float k = 1.0f + 0.20000004768371582f * DrawUnit();
    // The square root spreads the sparks evenly over the area instead of crowding the centre: a
    // draw of 0.25 lands at half the radius. The factor k can push a spark up to a fifth beyond
    // it.
    const float rho = std::sqrt(DrawBelowOne()) * k * radius;
    const D3DXVECTOR3 x = p + D3DXVECTOR3(std::cos(a) * rho, y0, std::sin(a) * rho);
    CBillboard* spark = RegisterTexturedPrimitive(u"ball_02", new CBillboard(PrimitiveDesc(x, D3DXVECTOR2(0.0f, 0.0f), 0x646464C8u), lifetime, 5));
    if (spark == nullptr) return;
    SizeTo(*spark, size, 4.0f * size);
    // The end height is measured from p, not from the start: 1.0 to 1.8 times the height.
    MoveTo(*spark, D3DXVECTOR3(x.x, p.y + y0 + (0.8f * DrawUnit() + 0.8f) * height, x.z));
    Envelope(*spark, 0.1f, 0.8f);
    spark->Elapsed = -delay;
}

void SpawnRingPillar(const D3DXVECTOR3& p, float size)
{
    SpawnSpinStack(p, u"s_ring0", size, kColumnHeight);
    SpawnColumnSparks(p, size, 2);
    for (const char16_t* name : {u"ef805", u"ef071", u"ef108"}) PlaySE(name, 100, 0.0);
}

void SpawnRingPentagon(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 5; ++i) {
        // The step is a fifth of a full turn in radians.
        const float a = static_cast<float>(i) * 1.2566370964050293f;
        SpawnSpinStack(p + D3DXVECTOR3(0.6f * size * std::sin(a), 0.0f, 0.6f * size * std::cos(a)), u"s_ring0", 0.4f * size,
                       kColumnHeight);
    }
    SpawnSpinStack(p, u"circle_04", size, kColumnHeight);
    SpawnColumnSparks(p, size, 3);
    for (const char16_t* name : {u"ef805", u"ef071", u"ef108", u"ef107"}) PlaySE(name, 100, 0.0);
}
