/*
 * Scatters paper pieces and streaks by picking points on horizontal rings and animating particles
 * between them. OnRing supplies the points, and AnimBezier3 is the channel function that carries
 * each paper piece along its curve. SpawnPaperWhirl layers three scatters, then fills a column
 * with puffs and adds the wind helix and sounds.
 */
#include "effects/spawners/paper_whirl.h"

#include <array>
#include <cmath>

#include "effects/classes/curse_rain.h"
#include "effects/classes/wind.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Four cells side by side in one band of the sheet, each a quarter of it wide and high.
constexpr std::array<std::array<float, 4>, 4> kKyperCells = {{
    {0.0f, 0.25f, 0.25f, 0.5f},
    {0.25f, 0.25f, 0.5f, 0.5f},
    {0.5f, 0.25f, 0.75f, 0.5f},
    {0.75f, 0.25f, 1.0f, 0.5f},
}};

// The ring lies flat in the xz plane; height is added to the centre's y.
D3DXVECTOR3 OnRing(const D3DXVECTOR3& centre, float radius, float angle, float height)
{
    return {centre.x + radius * std::cos(angle), centre.y + height, centre.z + radius * std::sin(angle)};
}

void SpawnKyperPiece(const D3DXVECTOR3& p, float w, float spread, float h, double timeFactor, double delay)
{
    const double lifetime = (0.8 + 0.4 * Random01()) * timeFactor;
    const float size = DrawBetween(0.8f, 1.2f) * w;
    const float r0 = kEffectTwoPi * DrawUnit();
    const auto& cell = kKyperCells[static_cast<std::uint32_t>(RandomInt({0, 2147483647})) % 4u];
    // One angle serves start, control and end, so a piece moves outwards in a single vertical
    // plane. For spread 2 and h 1 the middle values are radius 1 at height 1.5, radius 2 at height
    // 0, and radius 3 at height 0.5.
    const float a = kEffectTwoPi * DrawUnit();
    const float r1 = 0.5f * DrawBetween(0.9f, 1.1f) * spread;
    const D3DXVECTOR3 start = OnRing(p, r1, a, DrawBetween(1.4f, 1.6f) * h);
    auto* piece = new CBillboard(PrimitiveDesc(start, D3DXVECTOR2(size, size), 0xFFFFFFFFu, cell, r0), lifetime, 2);
    const D3DXVECTOR3 control = OnRing(p, DrawBetween(0.8f, 1.2f) * spread, a, 0.0f);
    const float r3 = DrawBetween(1.3f, 1.7f) * spread;
    const D3DXVECTOR3 end = OnRing(p, r3, a, DrawBetween(0.4f, 0.6f) * h);
    const float turn = r0 + (2.0f * DrawUnit() - 1.0f) * kEffectPi / 3.0f;
    // The random wait of up to 0.6 s is not scaled by timeFactor; only the lifetime is.
    const double wait = delay + 0.6 * (1.0 - Random01());
    if (RegisterTexturedPrimitive(u"kyper0", piece) == nullptr) return;
    piece->Elapsed = -wait;
    piece->SetChannel(kChannelPosition, AnimBezier3, EaseLinear, {control.x, control.y, control.z}, {end.x, end.y, end.z});
    piece->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {turn});
    Envelope(*piece, 0.2f, 0.8f);
}

}  // namespace

bool AnimBezier3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                 const float* a, const float* b)
{
    const float e = ease(elapsed / lifetime);
    // At e = 0 this is the start and at e = 1 it is b; a only pulls the curve. With start 1.5, a 0
    // and b 0.5, e = 0.5 gives 1.5 - 1.5 + 0.5 = 0.5. The lifetime must not be zero, because the
    // fraction is divided by it.
    for (int i = 0; i < 3; ++i) out[i] = start[i] + 2.0f * (a[i] - start[i]) * e + (b[i] - 2.0f * a[i] + start[i]) * e * e;
    return true;
}

void SpawnKyperScatter(const D3DXVECTOR3& position, float pieceSize, float spread, float height, double timeFactor,
                       double delay)
{
    for (int i = 0; i < 30; ++i) SpawnKyperPiece(position, pieceSize, spread, height, timeFactor, delay);
}

void SpawnGreenRisers(const D3DXVECTOR3& position, float size, float spread, double delay)
{
    for (int i = 0; i < 30; ++i) {
        const float q = DrawBetween(0.7f, 1.4f) * size;
        const float r = DrawBetween(0.9f, 1.0f) * spread;
        const float a = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 start = OnRing(position, r, a, 0.0f);
        // The same angle with a radius a quarter larger makes the streak lean outwards. The climb
        // follows the spread, while size affects only the streak's own dimensions.
        const D3DXVECTOR3 end = OnRing(position, 1.25f * r, a, DrawBetween(3.2f, 4.0f) * spread);
        const double wait = delay + 0.6 * (1.0 - Random01());
        auto* streak = new CPrimitive(PrimitiveDesc(start, D3DXVECTOR2(0.3f * q, 4.0f * q), 0x7864FA14u), 5,
                                      kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.5);
        if (RegisterTexturedPrimitive(u"ball_03", streak) == nullptr) continue;
        streak->Elapsed = -wait;
        FlyStreak(*streak, start, end);
    }
}

void SpawnPaperWhirl(const D3DXVECTOR3& position, float size)
{
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<float>(i);
        const D3DXVECTOR3 at(position.x, position.y + 0.4f * size * k, position.z);
        SpawnKyperScatter(at, 0.6f, 1.3f * (size + 0.1f * k), size + 0.1f * k, 0.6, 0.3 * i);
    }
    const float column = 1.1f * size + 3.3f;
    for (int i = 0; i < 20; ++i) {
        // f is both the share of the column's height and the delay in seconds, so the puffs climb:
        // level 10 sits halfway up and starts at 0.5 s and 0.8 s.
        const float f = static_cast<float>(i) / 20.0f;
        const D3DXVECTOR3 at(position.x, position.y + f * column, position.z);
        for (int j = 0; j < 2; ++j) SpawnSpinningPuff(at, DrawBetween(0.6f, 0.9f) * size, 0x3CFFFFFFu, 5, f + 0.3 * j);
    }
    SpawnWindHelix(position, size, column, 0.2);
    for (const char16_t* name : {u"ef073", u"ef810", u"ef098", u"ef703"}) PlaySE(name, 100, 0.2);
}
