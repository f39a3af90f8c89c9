// The fog the device draws with, read back as one record: for drawing that must fog by hand
// (screen-space quads carry their own fog factor) and for shaders that fog like the device.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"

struct fog_state_t {
    bool enabled = false;
    std::uint32_t mode = 0; // 1 exponential, 2 squared exponential, 3 linear
    float density = 0.0f;   // modes 1 and 2
    float start = 0.0f;     // mode 3
    float end = 0.0f;       // mode 3
};

// Fills the record from the device: the vertex fog mode while range fog is on, else the table
// fog mode. A failed query's result is returned, the record keeping what was read before it.
HRESULT CaptureFogState(IDirect3DDevice9* device, fog_state_t& fog);

// The fraction of the surface colour left at view depth w: 1 near, 0 fully fogged; 1 for a mode
// without fog.
float FogFactor(const fog_state_t& fog, float w);
