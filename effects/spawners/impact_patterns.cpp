/*
 * Builds small hit pictures around a point by drawing a few random values and handing fixed
 * colours, sizes and timings to the shared particle, hit and sound spawners. The cross pattern is
 * driven by a table of offsets and waves, while the heart, the blue impact and the spinning hit
 * stay at the point itself.
 */
#include "effects/spawners/impact_patterns.h"

#include "effects/classes/slash.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace {

struct cross_impact_t {
    float x, z;
    int wave;
};

// Offsets are in steps and the wave sets the delay: {1, -1, 1} lands 5 units along x and -5 along
// z, after 0.1 s.
constexpr cross_impact_t kCrossImpacts[] = {
    {1, 0, 0},  {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 1}, {-1, 1, 1},
    {1, 1, 1},  {-1, -1, 1}, {2, 0, 2}, {-2, 0, 2}, {0, 2, 2},  {0, -2, 2},
};

}  // namespace

void SpawnHeart(const D3DXVECTOR3& p, float size)
{
    // A draw of 0.5 makes the heart half the size wide; it then grows to three times that.
    const float w = (0.4f + 0.2f * DrawUnit()) * size;
    const float rotation = 0.4f * DrawUnit() - 0.2f;
    auto* heart = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(w, w), 0xC8C86496u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation), 0.4, 5);
    if (StartParticle(u"heart_01", heart) != nullptr) {
        SizeTo(*heart, 3.0f * w, 3.0f * w);
        Envelope(*heart, 0.1f, 0.8f);
    }
    SpawnShine(p, 0xC86496u, 1.5f * size, 0x00C86496u, 0.5, 0.0);
}

void SpawnBlueImpactAt(const D3DXVECTOR3& p, float size)
{
    SpawnBlueImpact(p, 0.5f * size, kEffectTwoPi * DrawUnit());
    PlaySE(u"ef014", 100, 0.0);
}

void SpawnSpinHit(const D3DXVECTOR3& p, float size)
{
    new efEffect::CRotateHit(p, 0xC86464C8u, 0.3, size);
    PlaySE(u"ef810", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
}

void SpawnCrossImpacts(const D3DXVECTOR3& p, float scale)
{
    for (const cross_impact_t& impact : kCrossImpacts) {
        const D3DXVECTOR3 q(p.x + 5.0f * impact.x, p.y, p.z + 5.0f * impact.z);
        const double delay = 0.1 * impact.wave;
        SpawnImpactBalls(q, 0xA0C85032u, scale, 3.926991f, 0xDCC85032u, 1.2f, true, delay);
        SpawnBallStreaks(q, 0x8CC86432u, 0.15f, 1.1f * scale, 8, 0.6, delay);
        SpawnRingFlash(q, 0xDCC85032u, scale, 1, 1.0f, delay);
    }
    // Played outside the loop, so the twelve impacts share one set of sounds.
    for (const char16_t* name : {u"ef044", u"sb001", u"sb022", u"ef703"}) PlaySE(name, 100, 0.0);
}
