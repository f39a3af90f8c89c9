#include "effects/framework/blend_order.h"

#include <cstdint>

#include "platform/gfx/device.h"

namespace {

std::uint32_t RenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    std::uint32_t value = 0;
    return SUCCEEDED(device->GetRenderState(state, &value)) ? value : 0;
}

// A source factor that reads nothing of the destination.
bool FactorOfSourceAlone(std::uint32_t factor)
{
    switch (factor) {
    case D3DBLEND_ZERO:
    case D3DBLEND_ONE:
    case D3DBLEND_SRCCOLOR:
    case D3DBLEND_INVSRCCOLOR:
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BLENDFACTOR:
    case D3DBLEND_INVBLENDFACTOR: return true;
    default: return false;
    }
}

// dest + src * f or dest - src * f: each draw moves the destination by its own amount, and the
// clamp at 1 (or 0) is reached the same way whatever the order.
bool AccumulatingEquation(std::uint32_t op, std::uint32_t source, std::uint32_t destination)
{
    return (op == D3DBLENDOP_ADD || op == D3DBLENDOP_REVSUBTRACT) && destination == D3DBLEND_ONE &&
           FactorOfSourceAlone(source);
}

}  // namespace

bool BlendIgnoresDrawOrder(IDirect3DDevice9* device)
{
    if (device == nullptr) return false;
    if (RenderState(device, D3DRS_ALPHABLENDENABLE) == 0 || RenderState(device, D3DRS_ZWRITEENABLE) != 0 ||
        RenderState(device, D3DRS_STENCILENABLE) != 0)
        return false;
    if (!AccumulatingEquation(RenderState(device, D3DRS_BLENDOP), RenderState(device, D3DRS_SRCBLEND),
                              RenderState(device, D3DRS_DESTBLEND)))
        return false;
    return RenderState(device, D3DRS_SEPARATEALPHABLENDENABLE) == 0 ||
           AccumulatingEquation(RenderState(device, D3DRS_BLENDOPALPHA), RenderState(device, D3DRS_SRCBLENDALPHA),
                                RenderState(device, D3DRS_DESTBLENDALPHA));
}
