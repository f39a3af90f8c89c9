// A ring of thirty "ball_02" balls that rise faster and faster from a disc, growing and
// brightening; the balls start 0.01 s apart after the delay.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

void SpawnBallRain(const D3DXVECTOR3& position, float radius, std::uint32_t colour, std::int32_t renderType,
                   double delay);
