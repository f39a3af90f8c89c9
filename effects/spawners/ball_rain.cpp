/*
 * Sends thirty stretched glows upwards from random points on a disc, one after another, each
 * growing as it brightens from a dimmed colour to the given one.
 */
#include "effects/spawners/ball_rain.h"

#include <cmath>

#include "effects/spawners/effect_draws.h"

void SpawnBallRain(const D3DXVECTOR3& position, float radius, std::uint32_t colour, std::int32_t renderType,
                   double delay)
{
    // Sixty percent of the alpha, rounded down: 200 becomes 120.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(colour >> 24) * 0.6f);
    const std::uint32_t dimmed = WithAlpha(colour, alpha);
    for (int i = 0; i < 30; ++i) {
        const float theta = kEffectTwoPi * DrawUnit();
        // A plain linear draw of the distance, so the balls crowd towards the middle of the disc.
        const float w = DrawUnit() * radius;
        const D3DXVECTOR3 at = position + D3DXVECTOR3(w * std::cos(theta), 0.0f, w * std::sin(theta));
        const float z = (0.2f + 0.2f * DrawUnit()) * radius;
        auto* ball = RegisterTexturedPrimitive(u"ball_02", new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(z, 2.0f * z), dimmed),
                                                                           0.7, renderType));
        if (ball == nullptr) continue;
        // Climbs 6 to 7.5 radii.
        MoveTo(*ball, at + D3DXVECTOR3(0.0f, 3.0f * (2.0f + 0.5f * DrawUnit()) * radius, 0.0f), EaseSquare);
        SizeTo(*ball, 3.0f * z, 6.0f * z);
        ColourTo(*ball, colour);
        Envelope(*ball, 0.1f, 0.7f);
        ball->DepthTest = true;
        // Starting below zero holds a ball back: the first waits for delay, the last 0.29 longer.
        ball->Elapsed = -(delay + 0.01 * i);
    }
}
