// The ice crystal the ice effects share: a textured "ice_00" double pyramid whose upper half
// shoots out along its axis and shows, and which bursts into fragments and flying crosses when
// its time is up.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

class CEffectModel;

struct ice_crystal_t {
    double duration = 0.8;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float width = 1.0f;
    float length = 1.0f;
    // A unit vector the crystal's y axis is turned along.
    D3DXVECTOR3 axis{0.0f, 1.0f, 0.0f};
    // Crosses thrown by the burst reach about this far; 0 throws none.
    std::uint32_t finishWord = 0;
    // An icicle stands upright, is opaque all over, has five sides and falls from its position
    // onto the landing point, touching down at half its life.
    bool icicle = false;
    D3DXVECTOR3 landing{0.0f, 0.0f, 0.0f};
};

// Registers one crystal; null when its mesh cannot be built. Draws, in this order: the icicle's
// start scale, the side count, the drift of the ice pattern.
CEffectModel* NewIceCrystal(const ice_crystal_t& crystal);

// Two "wind_00" streaks swirling out at the point, the second smaller, waiting the delay.
void SpawnIceWindPair(const D3DXVECTOR3& at, std::uint32_t colour, float baseWidth, double delay);
// The frost at a crystal's foot: a faint glow, two balls and a twinkle up its length, all
// waiting the delay; the twinkle's size is 4 to 8 times the sparkle size.
void SpawnIceFrost(const D3DXVECTOR3& at, float width, float length, double lifetime, float sparkleSize,
                   double delay);

// The finish of every ice crystal: it bursts into its triangles and, with a finish word, throws
// two crosses out to about that distance. Always false.
bool ShatterIceCrystal(CEffectModel* crystal);
