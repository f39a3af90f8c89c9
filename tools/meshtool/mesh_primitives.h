// The shapes models are built from: boxes, spheres, cylinders, open funnels and floor cells with
// corner heights (for walkways and ramps). Triangles face outwards (clockwise seen from outside).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/gfx/d3dx_math.h"

namespace meshtool {

struct shape_t {
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR3> normals;
    std::vector<D3DXVECTOR2> uvs;
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// One part of a mesh from its JSON object ("box", "sphere", "cylinder", "funnel" or "cells"); throws
// std::runtime_error with the reason when the part is malformed.
shape_t MakeShape(const picojson::object& part);

} // namespace meshtool
