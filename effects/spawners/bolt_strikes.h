// Bolts that fly from an attacker to a target: a spinning wind streak, and the strike that bursts
// at the target in the moment the streak arrives.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// A "wind_00" streak turning three times backwards on its way from `from` to `to`.
void SpawnWindBolt(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float size, std::uint32_t colour, double lifetime,
                   double delay);
// A wind bolt and, after the flight time, a spark impact (with sparks) or a ball burst with rings
// in blue or pink. A flight time that is not positive and finite arrives at once.
void SpawnBoltStrike(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float scale, bool blue, bool sparks,
                     double flightTime);
// The blue strike; a scale of exactly 0 strikes at 5.
void SpawnBlueBoltStrike(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float scale, bool sparks, double flightTime);
// 24 red knife cuts with streaks, 0.03 s apart.
void SpawnRedKnifeCuts(const D3DXVECTOR3& p);
