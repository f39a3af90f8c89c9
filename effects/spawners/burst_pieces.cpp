/*
 * Turns one description of a wave into several single particles, and scatters balls around a
 * point. The staggering lies entirely in each particle's elapsed time, which starts below zero, so
 * nothing has to be scheduled.
 */
#include "effects/spawners/burst_pieces.h"

#include <cmath>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"

void SpawnFlashWave(const D3DXVECTOR3& p, const flash_wave_t& wave)
{
    // With a delay of 0.2, a step of 0.05 and a count of 3, the flashes start at 0.2, 0.25 and 0.3
    // s. One that fails is skipped without shifting the rest.
    for (int k = 0; k < wave.count; ++k)
        if (CBillboard* flash = NewBillboard(wave.texture, p, wave.lifetime, wave.size, wave.colour, 5))
            flash->Elapsed = -(wave.delay + wave.step * k);
}

void SpawnFlatFlashWave(const D3DXVECTOR3& p, const flash_wave_t& wave)
{
    for (int k = 0; k < wave.count; ++k)
        if (CPrimitive* flash = NewPrimitive(wave.texture, p, wave.lifetime, wave.size, wave.colour, nullptr))
            flash->Elapsed = -(wave.delay + wave.step * k);
}

void SpawnBurstBalls(const D3DXVECTOR3& p, float scale, std::uint32_t colour, int count)
{
    for (int i = 0; i < count; ++i) {
        const float yaw = kEffectTwoPi * DrawUnit();
        const float pitch = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 d = DirectionFromAngles(pitch, yaw);
        // The square root favours the outer part: a draw of 0.25 already gives half the largest
        // radius.
        const float r = std::sqrt(DrawUnit()) * scale * 0.8f;
        const float w = 1.05f * DrawUnit() + 0.15f;
        auto* ball = new CBillboard(PrimitiveDesc(p + d * (0.5f * r), D3DXVECTOR2(0.5f * w, 0.5f * w), colour), 0.4, 5);
        if (StartParticle(u"ball_02", ball) == nullptr) continue;
        MoveTo(*ball, p + d * (0.9f * r));
        SizeTo(*ball, w, w, EaseSqrt);
        Envelope(*ball, 0.1f, 0.7f);
        // Must follow StartParticle, which sets the elapsed time itself.
        ball->Elapsed = UniformReal({-0.2, 0.0});
    }
}
