// Present parameters of a plain windowed device (X8R8G8B8 back buffer, D24S8 depth and stencil, no
// vertical sync): what tools, fuzzers, benchmarks and tests open when they need a device.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_types.h"

inline D3DPRESENT_PARAMETERS WindowedPresentParameters(std::uint32_t width, std::uint32_t height)
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = 1;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return params;
}
