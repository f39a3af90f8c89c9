// Flare bursts (rings, gathering light, balls and long flares across the point), the charge that
// gathers streaks into a point, and the element-coloured blast.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

// A strong burst doubles the rings, balls and flares; the flares lie across or stand upright.
void SpawnFlareBurst(const D3DXVECTOR3& p, bool strong, bool vertical, float size);
// A plain burst across; a size of exactly 0 takes 7.
void SpawnFlareBurstPreset(const D3DXVECTOR3& p, float size);
// Red rings, white gathering light and dark streaks, then a strong burst; a size of exactly 0
// takes 7.
void SpawnStrongFlareBurst(const D3DXVECTOR3& p, float size);
// Sky-blue and white rings, two gatherings of light and 16 red streaks flying into the point.
void SpawnChargeGather(const D3DXVECTOR3& p, float size, double delay);
// Eight gatherings 0.1 s apart; the flag adds a second sound.
void SpawnChargeSequence(const D3DXVECTOR3& p, bool secondSound, float size);
// Flat rings in the element's colour and an explosion of that element after the delay.
void SpawnElementBlast(const D3DXVECTOR3& p, float size, std::int32_t element, double delay);
