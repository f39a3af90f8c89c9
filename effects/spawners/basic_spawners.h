// The spawners skill effects use for their most common pieces: a glow that grows from nothing to
// its size and fades in the last 30 % of its life, as a camera-facing billboard or a flat world
// quad, and a flat ring that widens from a tube mesh. Each returns its registered object, which
// the caller may change further.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3dx_math.h"

class CBillboard;
class CEffectModel;
class CPrimitive;

// Camera-facing; grows as the square root of time; ignores depth.
CBillboard* NewBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                         std::uint32_t colour, std::int32_t renderType);
// As NewBillboard, growing faster (the fourth root of time).
CBillboard* NewQuickBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                              std::uint32_t colour, std::int32_t renderType);
// A flat horizontal quad, depth-tested, growing as the fourth root of time.
CPrimitive* NewRingBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                             std::uint32_t colour, std::int32_t renderType);
// A depth-tested world quad of render type 5: flat and horizontal without an orientation, else
// turned so that its normal follows the orientation.
CPrimitive* NewPrimitive(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                         std::uint32_t colour, const D3DXVECTOR3* orientation);

// A flat ring between half the size and the size, growing from nothing, coloured from colour0
// inside to colour1 outside and fading in the last 30 %; null when its mesh cannot be built.
CEffectModel* NewTubeEffect(const D3DXVECTOR3& position, std::uint32_t colour0, float size, std::uint32_t colour1,
                            float vExtent, double duration);
// The same ring turned to face the viewer and drawn over everything.
CEffectModel* NewTubeEffectFlagged(const D3DXVECTOR3& position, std::uint32_t colour0, float size,
                                   std::uint32_t colour1, float vExtent, double duration);
