// Thunder strikes on a grid of ground cells: each cell gets its bolts, a flash and a thunder
// ball (or only the centre its ball). The two presets add their sounds.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// Grids above this size strike as this size: the work stays bounded whatever a request asks.
inline constexpr std::int32_t kMaxThunderGrid = 8;

struct thunder_strike_t {
    std::int32_t grid = 1;
    float scale = 1.0f;
    bool secondColour = false;
    bool diamond = false;
    float ballFactor = 0.5f;
    float spacing = 5.0f;
    bool centreBallOnly = false;
    double delay = 0.0;
};

// The flash alpha of a grid size: 0xb4 for one cell, fainter for larger grids; sizes above 6
// take the faintest (0x20), sizes of 0 or less 0.
std::uint32_t ThunderFlashAlpha(std::int32_t grid);
// Strikes the cells from -(grid - 1) to grid - 1 on both axes, row by row; the diamond keeps
// the cells within grid - 1 steps of the centre and strikes three bolts instead of two.
void SpawnThunderStrike(const D3DXVECTOR3& position, const thunder_strike_t& strike);
void SpawnThunderStrikeA(const D3DXVECTOR3& position, std::int32_t grid, float scale, bool diamond);
void SpawnThunderStrikeB(const D3DXVECTOR3& position, std::int32_t grid, float scale, bool diamond);
