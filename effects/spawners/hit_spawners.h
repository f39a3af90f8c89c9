// Hit and impact pictures: flashes where a blow lands, sparks and streaks thrown off, balls
// sprayed under gravity, rings, stars and blood. Each call makes its particles at once and keeps
// nothing; delays are seconds before the particles start.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

void SpawnShine(const D3DXVECTOR3& p, std::uint32_t colour, float size, std::uint32_t endColour, double duration,
                double delay);
void SpawnBallSpray(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay);
void SpawnBallScatter(const D3DXVECTOR3& p, std::uint32_t colour, float size);
// Streaks flying out in the horizontal plane.
void SpawnHitSparks(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float widthFactor,
                    double duration, double delay);
// Streaks flying out in the x-y plane.
void SpawnHitStreaks(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float widthFactor,
                     double duration, double delay);
void SpawnHitBurst(const D3DXVECTOR3& p, std::uint32_t colour, float widthScale, float lengthScale, double duration,
                   double delay);
void SpawnBallStreaks(const D3DXVECTOR3& p, std::uint32_t colour, float widthScale, float lengthScale, int count,
                      double duration, double delay);
void SpawnRingFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float shineFactor,
                    double delay);
void SpawnRingPulse(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay);
void SpawnImpactBalls(const D3DXVECTOR3& p, std::uint32_t lineColour, float size, float angle,
                      std::uint32_t flashColour, float stretch, bool withStreaks, double delay);
void SpawnImpactFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay);
void SpawnCrossFlash(const D3DXVECTOR3& p, float size);
void SpawnBloodSpray(const D3DXVECTOR3& p, float size);
void SpawnBloodSprayCore(const D3DXVECTOR3& p, float size);
void SpawnSlashStreak(const D3DXVECTOR3& p, float size, float angle, float widthFactor, double duration);
void SpawnTripleSlash(const D3DXVECTOR3& p, float size, float angle);
// A step of the length along a line at the angle less a fifth of a turn, in the upright plane
// that faces the camera's heading (the camera's pitch does not tilt it).
D3DXVECTOR3 FacingLineOffset(float angle, float length);
// A flat ring on the ground; false when it could not be registered.
bool SpawnGroundRing(const D3DXVECTOR3& p, float startSize, double duration, float endSize, std::uint32_t colour,
                     std::int32_t renderType, bool depthTest);

// (t / 0.3)^(1/4) below 0.3, then 1: snaps to full size early and holds.
float EaseFourthRootRise(double t);

// Fixed hit recipes of the skills.
void SpawnScatterRingFlash(const D3DXVECTOR3& p, float size);
void SpawnScatterRingImpact(const D3DXVECTOR3& p, float size);
void SpawnBurstShine(const D3DXVECTOR3& p, float size);
void SpawnBurstShineImpact(const D3DXVECTOR3& p, float size);
void SpawnOrangeImpact(const D3DXVECTOR3& p, float size, float angle);
void SpawnOrangeImpactStreaks(const D3DXVECTOR3& p, float size, float angle, double delay);
void SpawnTealImpactStreaks(const D3DXVECTOR3& p, float size, float angle);
// Blue balls and four streaks; the blue impact adds a ring flash to them.
void SpawnBlueImpactBalls(const D3DXVECTOR3& p, float size, float angle);
void SpawnBlueImpact(const D3DXVECTOR3& p, float size, float angle);
void SpawnBlueImpactStreaks(const D3DXVECTOR3& p, float size, float angle);
