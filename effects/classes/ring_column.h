// Columns of light: stacks of ten slowly turning discs that appear one above the other, sparks
// rising from a disc around them, and the single and pentagon pillars built of both.
#pragma once
#include <string_view>

#include "platform/gfx/d3dx_math.h"

// Ten discs of the texture up to the height, 0.06 s apart from the bottom.
void SpawnSpinStack(const D3DXVECTOR3& p, std::u16string_view texture, float width, float height);
// One spark rising from the disc of about the radius, a fifth of the height up, after the delay.
void SpawnRisingSpark(const D3DXVECTOR3& p, float radius, float height, float size, double delay);
void SpawnRingPillar(const D3DXVECTOR3& p, float size);
// Five thin pillars on a pentagon around a wide one.
void SpawnRingPentagon(const D3DXVECTOR3& p, float size);
