// Spawners that build a whole special effect in one call, timed by start delays: the sparkle
// whirl (a rising wind column, 1500 twinkling crosses falling along spirals and two cure
// columns) and the upper pentagram (a magic circle turning from red to green, five spokes of
// rising ring bursts running out from the centre and two chains of them running round the rim) and the white-tiger rain.
#pragma once
#include <cstdint>

#include "effects/framework/particle_kinds.h"

void SpawnSparkleWhirl(const D3DXVECTOR3& position, float s);
void SpawnUpperPentagram(const D3DXVECTOR3& position, float s);
// Thirty strikes 0.075 s apart at random points within 20 of the target: a ground glow, two
// white tigers falling on it from the sky a second later and an explosion just after them.
void SpawnByakoRain(const D3DXVECTOR3& position, float s);

// A "wind_00" disc lying flat at the point (vertical axis), already turned by the rotation,
// that grows by the factor (EaseSqrt) while it turns at a random ±(0.5 to 1.0) radians a second
// and fades in and out; the rate is drawn before its sign. Null when it cannot be registered.
CPrimitive* SpawnWhirlingWind(const D3DXVECTOR3& at, std::uint32_t colour, std::int32_t renderType, double lifetime,
                              float size, float growth, float rotation);
