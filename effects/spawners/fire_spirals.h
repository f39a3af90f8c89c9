// Fire and wind specials built in one call and timed by start delays: two arms of flames
// spiralling in on the target into a large central blaze, then whirling flames, tube rings and
// converging streaks over it (the pace divides every delay); the same followed by three rings of
// flames; and a few passes of a turning wind swirl with its afterglow and a white spread, flat
// billboards in a given colour or upright primitives in orange.
#pragma once
#include <cstdint>

#include "effects/framework/animators.h"
#include "platform/gfx/d3dx_math.h"

void SpawnFlameSpiral(const D3DXVECTOR3& position, float s, double pace);
void SpawnFireRings(const D3DXVECTOR3& position, float s);
// A count of 0 or less makes nothing, one above 64 makes 64 passes; an end factor of 0 or less
// leaves out the white spread.
void SpawnWindVortex(const D3DXVECTOR3& position, float s, std::uint32_t colour, std::int32_t count, float endFactor);
void SpawnWindVortexUpright(const D3DXVECTOR3& position, float s, float endFactor);

// Size in two stages: to A within the fraction B[0] of the lifetime, then from A toward
// (B[1], B[1]) over the rest.
bool AnimLerp2Staged(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                     const float* a, const float* b);
// To A at the fraction B[0] of the lifetime, held from then on (the time is clamped, not the
// eased value). A fraction of 0 or less is there at once.
bool AnimLerp1EarlyB(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                     const float* a, const float* b);
