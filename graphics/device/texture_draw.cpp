// A texture drawn as a screen-space quad.
#include <array>
#include <cmath>

#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/texture.h"

using namespace rothmel::graphics;

namespace {

// Source pixels (of the source image) to texture coordinates on one axis.
void MapAxis(float low, float high, std::uint32_t image, std::uint32_t source, std::uint32_t surface, float& u0,
             float& u1)
{
    // Rescales file pixels to surface pixels when the file was loaded at another size, then
    // divides by the surface size. For a 1024-wide file on a 512-wide surface, 256 to 512 becomes
    // 128 to 256, and then 0.25 to 0.5. When both sizes match, the first step is skipped.
    // `surface` must not be 0, which D3D_TextureQuad checks.
    if (image != source && source != 0) {
        u0 = static_cast<float>(image) * low / static_cast<float>(source);
        u1 = static_cast<float>(image) * high / static_cast<float>(source);
    } else {
        u0 = low;
        u1 = high;
    }
    u0 /= static_cast<float>(surface);
    u1 /= static_cast<float>(surface);
}

// A null result clears the texture stage, so the quad is drawn with its vertex colour alone.
IDirect3DBaseTexture9* DeviceTexture(D3DTexture* texture) { return texture != nullptr ? texture->texture : nullptr; }

} // namespace

HRESULT D3D_DrawTextureVertices(D3DTexture* texture, std::uint32_t fvf, const void* vertices, std::uint32_t stride)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    const char16_t* name = NameOrNoName(texture != nullptr && texture->name ? texture->name->c_str() : nullptr);
    HRESULT hr = device->SetTexture(0, DeviceTexture(texture));
    if (FAILED(hr)) {
        LogResult("D3D_SetTexture", hr);
        LogObjectResult("", hr, name);
        return hr;
    }
    hr = device->SetFVF(fvf);
    if (SUCCEEDED(hr)) {
        // Two triangles in a strip share an edge, so `vertices` must hold four vertices of
        // `stride` bytes each, laid out as `fvf` says. The data is read from the caller's memory
        // during the call, so it can be a local array.
        hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, stride);
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, name);
    }
    return hr;
}

std::array<D3DScreenVertex, 4> D3D_TextureQuad(const D3DTexture* texture, const D3DRECTF& destination,
                                               const D3DRECTF* source, D3DCOLOR colour, float angle)
{
    // These defaults span the whole surface. They remain when there is no source rectangle, no
    // texture, or a texture whose surface size is still 0, which also keeps MapAxis from dividing
    // by zero.
    float uL = 0;
    float vT = 0;
    float uR = 1;
    float vB = 1;
    if (source != nullptr && texture != nullptr && texture->surfaceWidth != 0 && texture->surfaceHeight != 0) {
        MapAxis(source->left, source->right, texture->imageWidth, texture->sourceWidth, texture->surfaceWidth, uL, uR);
        MapAxis(source->top, source->bottom, texture->imageHeight, texture->sourceHeight, texture->surfaceHeight, vT,
                vB);
    }
    const float z = D3D_ScreenDepth;
    // Direct3D 9 puts pixel centres on whole coordinates, so an edge at pixel 10 has to lie at 9.5
    // for texels and pixels to line up. The order is top left, top right, bottom left, bottom
    // right, as the strip needs.
    std::array<D3DScreenVertex, 4> v = {{
        {destination.left - 0.5f, destination.top - 0.5f, z, 1.0f, colour, uL, vT},
        {destination.right - 0.5f, destination.top - 0.5f, z, 1.0f, colour, uR, vT},
        {destination.left - 0.5f, destination.bottom - 0.5f, z, 1.0f, colour, uL, vB},
        {destination.right - 0.5f, destination.bottom - 0.5f, z, 1.0f, colour, uR, vB},
    }};
    // The angle is in radians. Since y grows downwards, a positive angle turns clockwise on
    // screen: at a quarter turn, c = 0 and s = 1 move the offset (10, 0) to (0, 10), from right of
    // the centre to below it.
    if (angle != 0.0f) {
        const float cx = (destination.left + destination.right) / 2.0f;
        const float cy = (destination.top + destination.bottom) / 2.0f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        for (D3DScreenVertex& p : v) {
            const float x = p.x - cx;
            const float y = p.y - cy;
            p.x = x * c - y * s + cx;
            p.y = x * s + y * c + cy;
        }
    }
    return v;
}

HRESULT D3D_DrawTexture(D3DTexture* texture, const D3DRECTF& destination, const D3DRECTF* source, D3DCOLOR colour,
                        float angle)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    const std::array<D3DScreenVertex, 4> v = D3D_TextureQuad(texture, destination, source, colour, angle);
    const HRESULT hr = device->SetTexture(0, DeviceTexture(texture));
    if (FAILED(hr)) {
        LogResult("D3D_SetTexture", hr);
        return hr;
    }
    return D3D_DrawTextureVertices(texture, D3DScreenVertex::kFvf, v.data(), sizeof(D3DScreenVertex));
}

HRESULT D3D_DrawTextureRect(D3DTexture* texture, const RECT& destination, const RECT* source, D3DCOLOR colour,
                            float angle)
{
    const D3DRECTF to{static_cast<float>(destination.left), static_cast<float>(destination.top),
                      static_cast<float>(destination.right), static_cast<float>(destination.bottom)};
    // A null source is handed on as null, so D3D_TextureQuad keeps its full-surface coordinates.
    if (source == nullptr) {
        return D3D_DrawTexture(texture, to, nullptr, colour, angle);
    }
    const D3DRECTF from{static_cast<float>(source->left), static_cast<float>(source->top),
                        static_cast<float>(source->right), static_cast<float>(source->bottom)};
    return D3D_DrawTexture(texture, to, &from, colour, angle);
}
