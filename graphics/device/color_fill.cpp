// Rectangles of the current target filled with a colour by an untextured quad.
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

namespace {

// The member order must match the vertex format set before drawing, D3DFVF_XYZRHW |
// D3DFVF_DIFFUSE: four position floats, then the colour. The struct's size is also the draw call's
// stride.
struct fill_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

} // namespace

// A rect holds left, top, right and bottom in screen pixels and is used unshifted; null fills the
// area of the back buffer.
HRESULT D3D_ColorFill(const float* rect, D3DCOLOR colour)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    float left;
    float top;
    float right;
    float bottom;
    if (rect != nullptr) {
        left = rect[0];
        top = rect[1];
        right = rect[2];
        bottom = rect[3];
    } else {
        IDirect3DSurface9* back = nullptr;
        D3DSURFACE_DESC desc{};
        HRESULT hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        if (SUCCEEDED(hr)) {
            hr = back->GetDesc(&desc);
        }
        SafeRelease(back);
        if (FAILED(hr)) {
            LogResult("D3D_ColorFill", hr);
            return hr;
        }
        // Direct3D 9 puts pixel centres on whole coordinates, so the edges lie half a pixel out: a
        // width of 1280 gives -0.5 to 1279.5.
        left = -0.5f;
        top = -0.5f;
        right = static_cast<float>(desc.Width) - 0.5f;
        bottom = static_cast<float>(desc.Height) - 0.5f;
    }
    const float z = D3D_ScreenDepth;
    const fill_vertex_t strip[4] = {
        {left, top, z, 1.0f, colour},
        {right, top, z, 1.0f, colour},
        {left, bottom, z, 1.0f, colour},
        {right, bottom, z, 1.0f, colour},
    };
    HRESULT hr = device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // A texture left on stage 0 could tint the fill. A failure here is logged but does not stop
    // the draw, and the stage stays untextured afterwards.
    const HRESULT textured = device->SetTexture(0, nullptr);
    if (FAILED(textured)) {
        LogResult("D3D_SetTexture", textured);
    }
    if (SUCCEEDED(hr)) {
        hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(fill_vertex_t));
    }
    if (FAILED(hr)) {
        LogResult("D3D_ColorFill", hr);
    }
    return hr;
}

HRESULT D3D_ColorFillRect(const RECT* rect, D3DCOLOR colour)
{
    if (rect == nullptr) {
        return D3D_ColorFill(nullptr, colour);
    }
    const float r[4] = {static_cast<float>(rect->left), static_cast<float>(rect->top), static_cast<float>(rect->right),
                        static_cast<float>(rect->bottom)};
    return D3D_ColorFill(r, colour);
}
