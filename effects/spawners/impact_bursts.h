// Heavy impacts built at a point in one call: three impact bursts along a line facing the camera,
// a spiral of smoke opening before the view, a skill hit with smoke, a thunder burst of lightning
// runs, a rotating blow with rising streaks, and rocks flung along a direction. They keep nothing.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// Bursts at three points of a short line through p facing the camera, 0.025 s apart, shrinking
// from 1.1 to 0.6 sizes; returns 0.025, the delay callers give what they add after it.
double SpawnTripleImpact(const D3DXVECTOR3& p, std::uint32_t colour, float size, float angle, std::uint32_t flashColour);
// A four-armed spiral of smoke opening over half a second in the plane facing the view (turning
// the other way when the angle points backwards), then the triple impact, streaks and sparks.
void SpawnSpiralSlash(const D3DXVECTOR3& p, float size, float angle);
// An upward skill hit with its rings and two smoke clouds already 0.2 s into their lives.
void SpawnSkillHitSmoke(const D3DXVECTOR3& p, float size);
// Blue rings, a rotating attack, a thunder ball and 30 lightning runs in random directions.
void SpawnThunderBurst(const D3DXVECTOR3& p, float size);
// Rings, a rotating blow and 80 red and orange streaks rising around it.
void SpawnRotateBlowBurst(const D3DXVECTOR3& p, float size);
// Rocks flung along the horizontal direction of the angle and around the point, rings facing that
// way, a spark burst and a thrust.
void SpawnRockThrust(const D3DXVECTOR3& p, float size, float angle);
