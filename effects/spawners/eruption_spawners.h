// Earth bursts: an eruption is a rising column, two growing rings and eight drops thrown up under
// gravity; the diamond and grid spawners lay eruptions out on ground cells five cell units apart,
// row by row, each row starting 0.02 s after the one before. The crush spawners raise breaking
// rocks on such cells, the centre rock the largest; the crush field adds a fire storm, a
// glaciation, lightning pillars and wind swirls to its rocks.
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
// Five eruptions, each with a rock; the rocks start after the base delay.
void SpawnCrushBreak(const D3DXVECTOR3& p, float scale, double baseDelay);
// Rocks on the 13 cells of a diamond of size 3, then four sounds.
void SpawnRockDiamond(const D3DXVECTOR3& p, float scale);
// Rocks on the 25 cells of a diamond of size 4, then five sounds.
void SpawnRockDiamondLarge(const D3DXVECTOR3& p, float scale);
// A fire storm and a glaciation at once; 0.3 s later rocks on the centre and the cells three
// steps out, lightning pillars on the cells two steps out; eight wind swirls 0.2 s apart and nine
// sounds.
void SpawnCrushField(const D3DXVECTOR3& p);
