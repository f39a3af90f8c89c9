// Small hit pictures of the catalogue: a heart pop, a blue impact, a spinning hit, and twelve
// impacts in three widening waves around a point.
#pragma once

#include "platform/gfx/d3dx_math.h"

void SpawnHeart(const D3DXVECTOR3& p, float size);
void SpawnBlueImpactAt(const D3DXVECTOR3& p, float size);
void SpawnSpinHit(const D3DXVECTOR3& p, float size);
// Four impacts beside the point, four on its diagonals 0.1 s later and four further out 0.2 s
// after the first, 5 units to a step.
void SpawnCrossImpacts(const D3DXVECTOR3& p, float scale);
