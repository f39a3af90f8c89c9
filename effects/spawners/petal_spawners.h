// Cherry-petal flourishes, the maple storm and the thrust streak: flashes, a rotating blow or knife cuts, and
// bursts of petals that rush out and flutter down.
#pragma once

#include "platform/gfx/d3dx_math.h"

// Rings and a rotating blow at the point, and eight petal bursts stacked above it.
void SpawnSakuraSlash(const D3DXVECTOR3& p);
// 24 waves around the point, 0.03 s apart: flashes, streaks, a knife cut and petals in four
// colours in turn.
void SpawnSakuraFlurry(const D3DXVECTOR3& p);
// A fire spiral, five maple showers stacked above the point and a hundred leaves swirling down
// through it, 0.005 s apart.
void SpawnMapleStorm(const D3DXVECTOR3& p);
// A streak thrust through the point at a screen angle in degrees (0 up, turning right; a negative
// mirror mirrors it), then the hit where it lands 0.1 s later.
void SpawnThrustStreak(const D3DXVECTOR3& p, float size, float angleDegrees, float mirror, float reach, double delay);
