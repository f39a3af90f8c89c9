// Element numbers pick the colour theme of element-coloured effects: 1 red, 2 blue, 3 green,
// 4 yellow, 5 purple, 6 orange; any other number takes each table's default.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

struct EffectRequest;

// A float from a request as an element number: truncated toward zero; NaN or a value beyond
// the integers gives 0 (the default theme).
std::int32_t ElementFromFloat(float value);

std::uint32_t ElementBallColour(std::int32_t element);
std::uint32_t ElementShineColour(std::int32_t element);
std::uint32_t ElementShineEndColour(std::int32_t element);
// Four colours of an element's theme; a null output is skipped.
void ElementPaletteA(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4);
void ElementPaletteB(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4);
void ElementPaletteC(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4);

// Sixteen balls sprayed up and out under a shine, with a small or a large burst sound.
void SpawnElementBurst(const D3DXVECTOR3& p, std::uint32_t ballColour, float size, std::uint32_t shineColour,
                       std::uint32_t shineEndColour);
// The element from the second extra value.
void SpawnElementBurstFromRequest(const EffectRequest& request);
// A line, two discs and a thrown streak at the request's angle (degrees, second extra value) in
// the colours of the element in the third extra value.
void SpawnElementImpact(const EffectRequest& request, double delay);
void SpawnElementImpactWithSound(const EffectRequest& request);
