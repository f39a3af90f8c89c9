// Where a slash or blow lands: streak sparks crossing the point along a screen angle, widening
// tube rings, flashes, a hit burst, an optional second burst (a smoke spiral, ice shards or
// lightning runs), optional rings and a sound set. Each call makes its particles at once and
// keeps nothing.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// The screen angle that leaves out the streak sparks of a spark impact.
inline constexpr float kNoStreakAngle = 3.4028235e38f;

// Angle in degrees, 0 up the screen, turning right; a negative mirror mirrors it. A positive
// spiral radius adds a smoke spiral.
void SpawnSlashImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                      float streakFactor, float spiralRadius, bool rings, bool blue);
// A positive shard scale adds ice shards.
void SpawnIceImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                    float streakFactor, float shardScale, bool rings);
// Colour set 3 is green, any other yellow; a positive lightning value adds lightning runs. All but
// the first sound of each group wait the delay plus 0.1 s.
void SpawnSparkImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                      float streakFactor, float lightning, bool rings, std::int32_t colourSet, double delay);
void SpawnSlashImpactSmall(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror);
void SpawnSlashImpactSpiral(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror);
void SpawnSlashImpactRinged(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror);
void SpawnSparkImpactBurst(const D3DXVECTOR3& p, float scale);
// 160 smoke puffs on four arms a quarter turn apart, each arm turning half a circle outward.
void SpawnSmokeSpiral(const D3DXVECTOR3& p, std::uint32_t colour, float scale, float angleRadians, float radius,
                      double baseDelay);
void SpawnIceShardBurst(const D3DXVECTOR3& p, float scale, double baseDelay);
// Thirty bent lightning runs out of the point; they wait t1 - t2 (never less than 0) more.
void SpawnLightningRuns(const D3DXVECTOR3& p, float scale, double t1, double t2);
