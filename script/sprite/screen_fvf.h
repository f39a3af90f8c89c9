// The vertex format of sprite cells given in screen coordinates: the 2D draw's quads and the
// 3D draw's unlit cells, both already projected.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_types.h"

namespace sprite {

inline constexpr std::uint32_t kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

} // namespace sprite
