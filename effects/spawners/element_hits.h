// Element-coloured hits: one hit of fire, wind, sonic, thunder, earth or ice at a point, or a row
// of them spreading along the world x axis, weaker and later step by step, with sounds.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// Element 1 fire, 2 wind, 3 sonic, 4 thunder, 6 earth, 7 ice; 5 and any other show and sound
// nothing. A count of 2 adds hits 1 and 2 steps to both sides, 3 also the third step; a step
// is the strength, at least 4 units.
void SpawnElementHits(const D3DXVECTOR3& position, float strength, std::int32_t element, std::int32_t count);

void ElementHitFire(const D3DXVECTOR3& position, float strength, double delay);
void ElementHitWind(const D3DXVECTOR3& position, float strength, double delay);
void ElementHitSonic(const D3DXVECTOR3& position, float strength, double delay);
void ElementHitThunder(const D3DXVECTOR3& position, float strength, double delay);
void ElementHitEarth(const D3DXVECTOR3& position, float strength, double delay);
void ElementHitIce(const D3DXVECTOR3& position, float strength, double delay);

// A quick cut of wind: a white slash line stretching across the point and a widening wind
// streak, both after the delay.
void SpawnWindCut(const D3DXVECTOR3& position, float size, double delay);
