// What an arrow sprays along its flight: thin streaks that slide back and out from a ring about
// the path, and a short tube core that stretches and fades.
#pragma once
#include <array>

#include "platform/gfx/d3dx_math.h"

class CEffectModel;
class CPrimitive;

// A colour as red, green, blue and alpha in 0..1.
using trail_colour_t = std::array<float, 4>;

// One streak from a ring of radius 0.7..0.9 spread about the path at p (direction d, a unit
// vector), sliding 2..3 sizes back. Its own alpha (153..255) replaces the colour's. Null when it
// cannot be registered.
CPrimitive* SpawnArrowTrail(const D3DXVECTOR3& p, const D3DXVECTOR3& d, float spread, float size,
                            const trail_colour_t& colour);
// A tube along d, white in front and sky blue behind, stretching to three sizes within 0.225 s.
// Null when its mesh cannot be built.
CEffectModel* SpawnArrowTrailCore(const D3DXVECTOR3& p, const D3DXVECTOR3& d, float size, const trail_colour_t& colour);
