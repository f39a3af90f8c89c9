// Pieces the big bursts share: flashes that grow out of a point one after another, and a cloud of
// glowing balls thrown out of it in every direction.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3dx_math.h"

struct flash_wave_t {
    std::u16string_view texture;
    double lifetime;
    float size;
    std::uint32_t colour;
    int count;
    double step;  // seconds between one flash and the next
    double delay = 0.0;
};

// Camera-facing flashes (render type 5), the k-th waiting delay + k * step.
void SpawnFlashWave(const D3DXVECTOR3& p, const flash_wave_t& wave);
// The same flashes lying flat on the ground, depth-tested.
void SpawnFlatFlashWave(const D3DXVECTOR3& p, const flash_wave_t& wave);
// "ball_02" glows that fly out of the point within 0.8 s of the scale, each starting within
// 0.2 s and living 0.4 s.
void SpawnBurstBalls(const D3DXVECTOR3& p, float scale, std::uint32_t colour, int count);
