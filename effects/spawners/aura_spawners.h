// Aura rings that pulse around battle actors, rising wind streaks, flame smoke, and glows or
// crosses that blink while they fly to a target. Each returns its registered particle or null.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

class CBillboard;
class CPrimitive;

// A "ball_02" that drifts out, slows and rises ever faster, growing and fading to the end colour.
CBillboard* SpawnAuraParticle(const D3DXVECTOR3& p, float size, std::uint32_t startColour, std::uint32_t endColour,
                              std::int32_t renderType, double lifetime);
// Rings of ten aura particles on a horizontal circle.
void SpawnRedAuraRing(const D3DXVECTOR3& centre, float radius, float size);
void SpawnDustRing(const D3DXVECTOR3& centre, float radius, float size);
void SpawnWateryAuraRing(const D3DXVECTOR3& centre, float radius, float size);
void SpawnBlueDustRing(const D3DXVECTOR3& centre, float radius, float size);
// Ten blue motes fading to clear white: also the ring of a unit that evades.
void SpawnAuraMotes(const D3DXVECTOR3& centre, float radius, float size);
// Pulse kinds 0..7; any other index takes kind 0.
void SpawnPulseAuraRing(const D3DXVECTOR3& centre, std::int32_t colourIndex, float radius, float size);
void SpawnElementAuraRing(const D3DXVECTOR3& centre, std::int32_t element, float radius, float size);

// A flat "wind_00" streak that spins about the vertical while it widens.
CPrimitive* SpawnWindStreak(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float startSize,
                            float endSize, std::int32_t renderType);
CBillboard* SpawnFlameSmoke(const D3DXVECTOR3& p, std::uint32_t colour, float size, float rise, double lifetime);
CBillboard* SpawnHomingBall(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour, double lifetime,
                            float size);
CBillboard* SpawnHomingCross(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::uint32_t colour,
                             double lifetime, float size);
