// The value a render state holds now, as the field renderer reads it to save, restore or pass
// on a state.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"

// A failed read gives 0.
inline std::uint32_t RenderStateValue(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    std::uint32_t value = 0;
    device->GetRenderState(state, &value);
    return value;
}
