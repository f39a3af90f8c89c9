// The vertex layouts the pixel tests draw with: pre-transformed, and in world space with a normal.
#pragma once
#include "platform/gfx/direct3d.h"

namespace rothmel::test {

struct screen_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct world_vertex_t {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u, v;
};

} // namespace rothmel::test
