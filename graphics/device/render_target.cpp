// Switching render target 0 between texture level 0 and the back buffer, and copying the back
// buffer into a texture.
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/texture.h"

using rothmel::gfx::SafeRelease;

// A null texture selects the back buffer. When the surface can't be had, the device keeps its
// previous target and the failure is logged and returned.
HRESULT D3D_SetRenderTarget(D3DTexture* texture)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    IDirect3DSurface9* surface = nullptr;
    HRESULT hr;
    if (texture != nullptr) {
        // A texture object without a 2D texture has no level 0 to draw into and counts as a
        // failure.
        IDirect3DTexture9* flat = texture->Texture2D();
        hr = flat != nullptr ? flat->GetSurfaceLevel(0, &surface) : E_FAIL;
    } else {
        hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface);
    }
    if (SUCCEEDED(hr)) {
        hr = device->SetRenderTarget(0, surface);
    }
    // A new target resets the device's viewport; the kept one is set again either way.
    device->SetViewport(&d3dApplication->viewport);
    // GetSurfaceLevel and GetBackBuffer add a reference for the caller; the device holds its own
    // on the bound target, so this one is dropped.
    SafeRelease(surface);
    if (FAILED(hr)) {
        rothmel::graphics::LogResult("D3D_SetRenderTarget", hr);
    }
    return hr;
}

HRESULT D3D_CopyBackBuffer(D3DTexture* texture, const RECT* source, D3DTEXTUREFILTERTYPE filter,
                           const RECT* destination)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    IDirect3DTexture9* flat = texture != nullptr ? texture->Texture2D() : nullptr;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* level = nullptr;
    // From here hr gates the steps: the first failure skips the rest and is the result that gets
    // logged and returned.
    HRESULT hr = device != nullptr && flat != nullptr ? D3D_OK : E_FAIL;
    if (SUCCEEDED(hr)) {
        hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    }
    if (SUCCEEDED(hr)) {
        hr = flat->GetSurfaceLevel(0, &level);
    }
    if (SUCCEEDED(hr)) {
        // A null rectangle stands for the whole surface. Rectangles of different sizes make the
        // copy scale, with the given filter.
        hr = device->StretchRect(back, source, level, destination, filter);
    }
    // Both pointers start as null and are released on every path, whichever step failed.
    SafeRelease(level);
    SafeRelease(back);
    if (FAILED(hr)) {
        rothmel::graphics::LogObjectResult("D3D_CopyBackBuffer", hr,
                                           texture != nullptr ? texture->DisplayName() : nullptr);
    }
    return hr;
}
