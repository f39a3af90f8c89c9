/*
 * Reads the device's fog render states into a record and evaluates the fog equations on the CPU.
 * CaptureFogState fetches only the values its mode uses; FogFactor then works from the record
 * alone, without a device. It does not look at the enabled flag, so callers must test that
 * themselves.
 */
#include "graphics/device/fog_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

HRESULT ReadState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, std::uint32_t& value)
{
    return device->GetRenderState(state, &value);
}

HRESULT ReadFloatState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, float& value)
{
    std::uint32_t word = 0;
    const HRESULT hr = device->GetRenderState(state, &word);
    if (SUCCEEDED(hr)) {
        // Float states travel as raw 32 bits: the word 0x3F800000 means 1.0, which a numeric
        // conversion would turn into 1065353216.
        value = std::bit_cast<float>(word);
    }
    return hr;
}

} // namespace

HRESULT CaptureFogState(IDirect3DDevice9* device, fog_state_t& fog)
{
    if (device == nullptr) {
        return E_FAIL;
    }
    std::uint32_t enabled = 0;
    std::uint32_t range = 0;
    HRESULT hr = ReadState(device, D3DRS_FOGENABLE, enabled);
    if (FAILED(hr)) return hr;
    fog.enabled = enabled != 0;
    hr = ReadState(device, D3DRS_RANGEFOGENABLE, range);
    if (FAILED(hr)) return hr;
    hr = ReadState(device, range != 0 ? D3DRS_FOGVERTEXMODE : D3DRS_FOGTABLEMODE, fog.mode);
    if (FAILED(hr)) return hr;
    if (fog.mode == D3DFOG_EXP || fog.mode == D3DFOG_EXP2) {
        return ReadFloatState(device, D3DRS_FOGDENSITY, fog.density);
    }
    if (fog.mode == D3DFOG_LINEAR) {
        hr = ReadFloatState(device, D3DRS_FOGSTART, fog.start);
        if (FAILED(hr)) return hr;
        return ReadFloatState(device, D3DRS_FOGEND, fog.end);
    }
    return D3D_OK;
}

float FogFactor(const fog_state_t& fog, float w)
{
    float factor = 1.0f;
    switch (fog.mode) {
    case D3DFOG_EXP:
        factor = std::exp(-fog.density * w);
        break;
    case D3DFOG_EXP2:
        factor = std::exp(-(fog.density * w) * (fog.density * w));
        break;
    // With start 10 and end 50, depth 20 gives (50 - 20) / 40 = 0.75.
    case D3DFOG_LINEAR:
        // An empty range fogs everything beyond its end at once.
        factor = fog.end != fog.start ? (fog.end - w) / (fog.end - fog.start) : (w < fog.end ? 1.0f : 0.0f);
        break;
    default:
        break;
    }
    // Linear fog leaves the range outside its ends: with the same numbers depth 0 gives 1.25 and
    // depth 60 gives -0.25.
    return std::clamp(factor, 0.0f, 1.0f);
}
