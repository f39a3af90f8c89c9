// Tube meshes that skill effects aim along a direction: spikes, shock rings, stretch lines and
// cones, each an effect model task on layer 5.
#pragma once
#include <cstdint>
#include <string_view>

#include "effects/framework/effect_mesh.h"

struct tube_shape_t {
    std::uint32_t segments;
    float radius0;
    float radius1;
};

// A registered model of the tube, textured, turned so that its axis follows the direction.
// Null (nothing left behind) when the task cannot be registered or the mesh cannot be built.
CEffectModel* NewAxisTube(double duration, const EffectModelDesc& desc, const tube_shape_t& shape,
                          std::u16string_view texture, const D3DXVECTOR3& axis);
// A cone along the axis, at a random turn, that opens to the width and flattens into a ring as
// it fades, in 0.3 s; one draw of the engine.
CEffectModel* NewMuzzleCone(const D3DXVECTOR3& at, const D3DXVECTOR3& axis, float width, std::uint32_t colour);
// A fade in over the first share of the life and out from the second.
void FadeModel(CEffectModel& model, float fadeIn, float fadeOut);
// Colours the mesh from one RGB to another along its rings, each byte a channel of 0..1 and
// alpha 0.
void RampModel(CEffectModel& model, std::uint32_t rgb0, std::uint32_t rgb1);
// A flat tube of the shape, width wide across x and z, shrinking to nothing over 0.7 s while it
// fades in until 0.4 of its life and out from 0.9, coloured from colour0 at its first ring to
// colour1 at its last, after the delay; nothing when its mesh cannot be built.
void SpawnShrinkingTube(const D3DXVECTOR3& p, float width, std::uint32_t colour0, std::uint32_t colour1,
                        const tube_shape_t& shape, double delay);
// A flat ring of the "effect01" tube on the layer of the render type that widens from the start
// size to the end size, the colour's texture repeated eight times around and the v extent
// across; it fades from 70 % of its life and starts after the delay. Null when it cannot be
// registered or its mesh cannot be built.
CEffectModel* SpawnTubeRing(const D3DXVECTOR3& point, std::uint32_t colour, float startSize, float endSize,
                            float vExtent, std::int32_t renderType, double lifetime, double delay);
