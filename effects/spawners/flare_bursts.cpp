/*
 * Layers bursts, charges and a blast out of shared spawners plus a few local pieces. Each call
 * creates all its particles at once, and later stages are held back by a delay, set either through
 * a spawner argument or as a negative Elapsed. The strong preset adds its own rings, light and
 * streaks and then runs the common burst, while the charge sequence repeats one gathering with
 * growing delays. Sounds are requested in the same call as the particles.
 */
#include "effects/spawners/flare_bursts.h"

#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/explosion.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/burst_pieces.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace {

constexpr double kGatherSeconds = 0.15;
constexpr double kGatherInterval = 0.005;

void Gather(const D3DXVECTOR3& p, std::uint32_t colour, float reach, double delay)
{
    // The wait is set by starting the clock below zero, so a delay of 0.3 gives an Elapsed of
    // -0.3.
    auto* gather = new efEffect::CConcentrate(p, colour, 5, kGatherSeconds, kGatherInterval, reach, 0.2f);
    gather->Elapsed = -delay;
}

// Long thin flares that stretch across (or up through) the point in three waves.
void SpawnFlares(const D3DXVECTOR3& p, int perWave, bool strong, bool vertical, float s)
{
    // For a strong flare with s = 7, f is 70: the quad starts 3.5 thick with no length and ends 70
    // long with no thickness. The vertical case swaps the two axes.
    const float f = (strong ? 10.0f : 7.5f) * s;
    const D3DXVECTOR2 from = vertical ? D3DXVECTOR2(f / 20.0f, 0.0f) : D3DXVECTOR2(0.0f, f / 20.0f);
    const D3DXVECTOR2 to = vertical ? D3DXVECTOR2(0.0f, f) : D3DXVECTOR2(f, 0.0f);
    const std::uint32_t colour = strong ? 0x5AC85032u : 0x78C85032u;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < perWave; ++j) {
            auto* flare = new CBillboard(PrimitiveDesc(p, from, colour, {0.0f, 0.0f, 1.0f, 1.0f}, -0.1f), 0.2, 5);
            // The waves start at 0.04, 0.08 and 0.12 s. A flare that fails to start is skipped
            // without ending its wave.
            if (StartParticle(u"ball_03", flare, 0.04 * (k + 1)) == nullptr) continue;
            Envelope(*flare, 0.1f, 0.7f);
            SizeTo(*flare, to.x, to.y);
        }
    }
}

// A "hit2" streak that flies into the point from beyond it while it stretches.
void SpawnGatherStreak(const D3DXVECTOR3& p, float s, double delay)
{
    const float length = (0.6f * DrawUnit() + 1.5f) * s;
    const float a = kEffectTwoPi * DrawUnit();
    const float w = (0.4f * DrawUnit() + 0.8f) * length;
    // Built from the same angle as the quad's rotation, so the picture and the flight share one
    // line in the x-y plane.
    const D3DXVECTOR3 axis(std::sin(a), std::cos(a), 0.0f);
    const PrimitiveDesc desc(p, D3DXVECTOR2(0.147f * w, 0.0f), 0xF03232C8u, {0.0f, 0.0f, 1.0f, 1.0f}, a);
    auto* streak = new CPrimitive(desc, 5, kOrientTurnTowards, axis, 0.28);
    streak->FaceCamera = true;
    if (StartParticle(u"hit2", streak) == nullptr) return;
    SizeTo(*streak, 0.049f * w, w);
    // The quad is created at p, and its target lies 1.2 to 1.8 lengths away on the side opposite
    // to axis, for draws from 0 to 1.
    MoveTo(*streak, p + axis * (-(1.2f + 0.6f * DrawUnit()) * length));
    Envelope(*streak, 0.0f, 0.7f);
    // StartParticle gets no delay here, so the wait is written afterwards, with up to 0.04 s of
    // scatter to keep the streaks from starting together.
    streak->Elapsed = -(delay + 0.04 * Random01());
}

// Kinds 1, 4, 5 and 7 have their own ring colour, all others green.
std::uint32_t ElementBlastRingColour(std::int32_t element)
{
    switch (element) {
    case 1: return 0x64C86432u;
    case 4: return 0x64969632u;
    case 5: return 0x64C86496u;
    case 7: return 0x646464C8u;
    default: return 0x6464FA14u;
    }
}

}  // namespace

void SpawnFlareBurst(const D3DXVECTOR3& p, bool strong, bool vertical, float size)
{
    // Used as n + 1 below: a strong burst gets 2 rings per wave, 64 balls and 2 flares per wave, a
    // plain one 1, 32 and 1.
    const int n = strong ? 1 : 0;
    const float s = size;
    SpawnFlashWave(p, {u"circle_04", 0.4, 5.2f * s, 0x50FFFFFFu, 2, 0.08});
    Gather(p, 0x78C85032u, 7.0f * s, 0.0);
    SpawnBallSpray(p, 0xC8C86432u, s, 0.0);
    for (int k = 0; k < 3; ++k)
        SpawnFlashWave(p, {u"circle_30", 0.3, 1.6f * s, strong ? 0x4BC86496u : 0x64C86496u, n + 1, 0.0, 0.05 * k});
    SpawnBurstBalls(p, s, 0xC8C85032u, 32 * (n + 1));
    SpawnFlares(p, n + 1, strong, vertical, s);
    for (const char16_t* name : {u"ef909", u"ef933", u"ef044", u"ef703", u"sb022"}) PlaySE(name, 100, 0.0);
}

void SpawnFlareBurstPreset(const D3DXVECTOR3& p, float size) { SpawnFlareBurst(p, false, false, size == 0.0f ? 7.0f : size); }

void SpawnStrongFlareBurst(const D3DXVECTOR3& p, float size)
{
    // The default must be settled here and passed on as s, because SpawnFlareBurst takes a size of
    // 0 literally. With size 0 the streak sizes become 10.5 and 14.7.
    const float s = size == 0.0f ? 7.0f : size;
    SpawnFlashWave(p, {u"circle_04", 0.4, 3.8f * s, 0x50FF6446u, 2, 0.08});
    Gather(p, 0x78FFFFFFu, 9.0f * s, 0.0);
    SpawnHitStreaks(p, 0xF0502814u, 1.5f * s, 16, 0.7f, 0.8, 0.0);
    SpawnHitStreaks(p, 0xF0502814u, 2.1f * s, 16, 0.7f, 0.8, 0.0);
    SpawnFlareBurst(p, true, false, s);
}

void SpawnChargeGather(const D3DXVECTOR3& p, float size, double delay)
{
    const float s = size;
    for (int k = 0; k < 2; ++k) {
        // Both ring colours share each start time, the second pair following 0.08 s after the
        // first.
        SpawnFlashWave(p, {u"circle_04", 0.4, 3.8f * s, 0x5087CDEBu, 1, 0.0, delay + 0.08 * k});
        SpawnFlashWave(p, {u"circle_04", 0.4, 5.2f * s, 0x50FFFFFFu, 1, 0.0, delay + 0.08 * k});
    }
    Gather(p, 0x783232C8u, 7.0f * s, delay);
    Gather(p, 0x78FFFFFFu, 9.0f * s, delay);
    for (int i = 0; i < 16; ++i) SpawnGatherStreak(p, s, delay);
}

void SpawnChargeSequence(const D3DXVECTOR3& p, bool secondSound, float size)
{
    // The gatherings start from 0 to 0.7 s, yet all of their 128 streaks are created now. The
    // sounds below are not staggered with them.
    for (int i = 0; i < 8; ++i) SpawnChargeGather(p, size, 0.1 * i);
    PlaySE(u"ef026", 95, 0.0);
    if (secondSound) PlaySE(u"ef300", 100, 0.0);
}

void SpawnElementBlast(const D3DXVECTOR3& p, float size, std::int32_t element, double delay)
{
    SpawnFlatFlashWave(p, {u"circle_11", 0.4, 3.0f * size, ElementBlastRingColour(element), 2, 0.08, delay});
    SpawnFlatFlashWave(p, {u"circle_04", 0.4, 6.0f * size, 0x64FFFFFFu, 1, 0.0, delay});
    // The explosion gets the raw element, even one that shares the default green ring, and the
    // same wait as the rings so that they start together.
    auto* blast = new efEffect::CExplosion(p, size, true, 1.0f, element);
    blast->Elapsed = -delay;
}
