// Seals and quick flashes the catalogue starts directly: a paper talisman thrown spinning that
// either seals (glows and crosses) or drops away, a triple flash, and a golden hit with tubes,
// a burst and lightning runs.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// The talisman's colour by element (1..7); white for any other.
std::uint32_t TalismanColour(std::int32_t element);
// Returns when the throw ends, the delay plus 0.7 s: what follows it starts then.
double SpawnTalismanSeal(const D3DXVECTOR3& position, float size, std::int32_t element, bool sealed, double delay);
void SpawnFlashTriplet(const D3DXVECTOR3& position, float size);
// Everything starts 0.1 s after the delay.
void SpawnLightningHit(const D3DXVECTOR3& position, float size, double delay);
