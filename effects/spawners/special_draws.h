// Draws the big special attacks make for nearly every particle: a direction over the whole
// sphere and a speckled alpha. Each takes its steps from the global engine in a fixed order.
#pragma once
#include <cstdint>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

// Two draws over [0, 1), the elevation first, each a whole turn.
inline D3DXVECTOR3 DrawSphereDirection()
{
    const float elevation = kEffectTwoPi * DrawUnit();
    return DirectionFromAngles(elevation, kEffectTwoPi * DrawUnit());
}

// One step: an alpha from 160 to 239 in the top byte over the colour's own 24 bits.
inline std::uint32_t DrawSpeckledAlpha(std::uint32_t rgb) { return (160u + NextRandom() % 80u) << 24 | (rgb & 0xFFFFFFu); }
