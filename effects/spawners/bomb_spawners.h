// The pieces the cluster bombs share: rising embers, sparks that a falling meteor throws and the
// flat spinning rings that mark the ground.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3dx_math.h"

class CBillboard;
class CPrimitive;

// A "ball_02" ember that drifts out, slows and rises ever faster, growing and fading; its own
// clock starts at the given elapsed time. Null when it cannot be registered.
CBillboard* SpawnEmber(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float scale,
                       double startElapsed);
// A thin "effect06" streak shooting up and out of a ring about the position.
void SpawnMeteoSpark(const D3DXVECTOR3& position, double baseLifetime, float scale);
// A flat square quad lying on the ground, render type 5; null when it cannot be registered.
CPrimitive* NewFlatQuad(std::u16string_view texture, const D3DXVECTOR3& position, float size, std::uint32_t colour,
                        double lifetime);
// A flat "s_ring0" that turns by 0.07 pi over its life and fades in and out at the two corners.
CPrimitive* NewSpinningRing(const D3DXVECTOR3& position, float size, std::uint32_t colour, double lifetime, float fadeIn,
                            float fadeOut);
