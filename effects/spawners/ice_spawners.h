// Ice crystals that need no task of their own: one tall crystal, clusters on a fixed pattern,
// icicles that drop onto points around a centre, and round ice lumps; each with its frost and
// sounds, every crystal bursting by itself.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

class CEffectModel;

// The cluster pattern's entries; a larger count is cut down to it, a negative one makes none.
inline constexpr std::int32_t kIceClusterPattern = 9;

// One crystal 24 sizes long, leaning by the tilt from upright, bursting at 0.8 s; null when its
// mesh cannot be built (its wind and frost come regardless).
CEffectModel* SpawnIceCrystal(const D3DXVECTOR3& at, const D3DXVECTOR3& tilt, float size);
// The centre crystal and the four diagonal ones for a count of 5; the four on the axes too for 9.
// A chime of 1 or more adds a sound to the burst.
void SpawnIceCluster(const D3DXVECTOR3& at, std::int32_t count, float size, std::int32_t chime);
// Five icicles whatever the count: the first onto the point itself from height 20, the others
// 0.7 to 1.2 sizes to +x (even) or -x (odd) of it and up to one size toward -z.
void SpawnFallingIcicles(const D3DXVECTOR3& at, std::int32_t count, float size, std::int32_t chime);
// Two faceted lumps that swell at the point and burst at 1 s.
void SpawnIceBoulder(const D3DXVECTOR3& at, float size);
