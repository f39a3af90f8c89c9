// Earth bursts: an eruption is a rising column, two growing rings and eight drops thrown up under
// gravity; the diamond and grid spawners lay eruptions out on ground cells five cell units apart,
// row by row, each row starting 0.02 s after the one before.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// Every particle gets the depth-test flag and starts at the start elapsed time (a negative
// value delays it). Always true.
bool SpawnEruption(const D3DXVECTOR3& p, bool depthTest, float size, float height, bool red, double lifetime,
                   double startElapsed);
// The cells with |row| + |column| below the diamond's size; none for a size below 1.
void SpawnEruptionDiamond(const D3DXVECTOR3& p, std::int32_t size, float scale, double baseDelay);
void SpawnEruptionGrid(const D3DXVECTOR3& p, float scale, double baseDelay);
// A diamond of size 3, a spinning hit and four sounds.
void SpawnEarthBlast(const D3DXVECTOR3& p, float scale);
