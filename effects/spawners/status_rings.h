// Status rings: three flat rings stacked a quarter of the size apart above a unit's feet, which
// swing in on a spiral, shrink away, or pulse, each with easing curves of its own.
#pragma once
#include <cstdint>

#include "effects/framework/animators.h"
#include "platform/gfx/d3dx_math.h"

// 1 until 0.2, down to 0 at 0.6, then 0.
float EaseHoldThenFall(double t);
// 0 until 0.65, then up to 1 at the end.
float EaseWaitThenRise65(double t);
// 0 until 0.3, then up to 1 at the end.
float EaseWaitThenRise30(double t);
// 0 until 0.2, a hump up to 1 at 0.4 and back to 0 at 0.6, up to 1 at 0.8, then 1.
float EaseHopThenRise(double t);
// start + e A.x (sin a, 0, cos a) with a = A.y + e A.z: A holds the radius, the start angle and
// the turn.
bool AnimSpiralOut3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                    const float* a, const float* b);

// Purple rings 120 degrees apart that swing in to the centre line, then shrink; five sounds.
void SpawnSpiralRings(const D3DXVECTOR3& position, float size);
// Orange and red rings that shrink away; two sounds.
void SpawnShrinkingRings(const D3DXVECTOR3& position, float size);
// Pink and dark rings that dip to half size and back, then settle at half size; three sounds.
void SpawnPulsingRings(const D3DXVECTOR3& position, float size);
