// Coloured impacts the catalogue starts: blue and fire impacts and strikes, a red burst, combo
// counters in element colours and the blue ball-hit burst with bubbles.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

struct EffectRequest;

void SpawnFireImpact(const D3DXVECTOR3& p, float size, float angle);
void SpawnBlueStrike(const D3DXVECTOR3& p, float size, float angle);
void SpawnFireStrike(const D3DXVECTOR3& p, float size, float angle);
void SpawnRedBurst(const D3DXVECTOR3& p, float size);
// The combo's two colours by element type; unknown types are grey.
void ComboColours(std::int32_t element, std::uint32_t* first, std::uint32_t* second);
// A combo in the interface update group.
void SpawnCombo(const D3DXVECTOR3& p, float size, std::int32_t element);
// Flashes, streaks, rings and bubbles at the request's position and scale, and two sounds.
void PlayBallHitBurst(const EffectRequest& request);
