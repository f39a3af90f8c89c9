// Glyph textures: coverage from the scratch bitmap turned into white texels with alpha, and
// the creation of drawing and staging textures in the first format the device can make.
#include <cmath>
#include <cstring>

#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/text/font_services.h"
#include "platform/gfx/resources.h"

using rothmel::gfx::SafeRelease;

namespace {

// How a format stores alpha: bits per texel, alpha bits, and the texel for alpha A.
struct alpha_layout_t {
    // Counted in bytes, as StoreTexel and the step along a row use it.
    std::uint32_t bytes;
    // At most 6, even for formats with 8 alpha bits, because the coverage has no more than 6 bits
    // to give.
    std::uint32_t alphaBits;
    std::uint32_t (*texel)(std::uint32_t alpha);
};

// Each texel function sets the bits below the alpha value to 1, which makes the colour white and
// fills up the unused alpha bits. For A8R8G8B8 the value 63 gives 0xFFFFFFFF, and 1 gives
// 0x07FFFFFF, an alpha of 7. An unknown format returns false and leaves the layout alone.
bool AlphaLayout(D3DFORMAT format, alpha_layout_t& layout)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        layout = {4, 6, [](std::uint32_t a) { return (a << 26) | 0x03FFFFFFu; }};
        return true;
    case D3DFMT_A1R5G5B5:
        layout = {2, 1, [](std::uint32_t a) { return (a << 15) | 0x7FFFu; }};
        return true;
    case D3DFMT_A4R4G4B4:
        layout = {2, 4, [](std::uint32_t a) { return (a << 12) | 0x0FFFu; }};
        return true;
    case D3DFMT_A8:
        layout = {1, 6, [](std::uint32_t a) { return a * 4 + 3; }};
        return true;
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
        layout = {2, 6, [](std::uint32_t a) { return (a << 10) | 0x03FFu; }};
        return true;
    case D3DFMT_A2B10G10R10:
        layout = {4, 2, [](std::uint32_t a) { return (a << 30) | 0x3FFFFFFFu; }};
        return true;
    case D3DFMT_A4L4:
        layout = {1, 4, [](std::uint32_t a) { return a * 16 + 15; }};
        return true;
    default:
        return false;
    }
}

// Coverage (6 bits) to alpha of the given width, with the optional gamma curve.
std::uint32_t AlphaOf(std::uint32_t green, std::uint32_t alphaBits, std::int32_t gammaPercent)
{
    // Narrower formats drop the low bits: with 4 alpha bits a coverage of 45 becomes 11. The shift
    // relies on alphaBits being no more than 6.
    const std::uint32_t q = green >> (6 - alphaBits);
    if (gammaPercent == 0) {
        return q;
    }
    const double range = static_cast<double>(1u << alphaBits);
    // A percentage below 100 strengthens partial coverage and one above weakens it. With 4 bits,
    // value 8 and 50 percent, the square root of 8/16 times 16 is 11.3, stored as 11.
    const double curved = std::pow(static_cast<double>(q) / range, gammaPercent / 100.0) * range;
    // The limit keeps the value inside its alpha bits, so the texel functions cannot shift it out
    // of place.
    return std::min(static_cast<std::uint32_t>(curved), (1u << alphaBits) - 1);
}

// Copying by memcpy makes no demand on the alignment of the address.
void StoreTexel(std::uint8_t* at, std::uint32_t bytes, std::uint32_t value)
{
    if (bytes == 4) {
        std::memcpy(at, &value, 4);
    } else if (bytes == 2) {
        const auto half = static_cast<std::uint16_t>(value);
        std::memcpy(at, &half, 2);
    } else {
        *at = static_cast<std::uint8_t>(value);
    }
}

// A blank texture whose level 0 has exactly the format asked for.
HRESULT CreateExactFormatTexture(D3DTexture*& slot, std::uint32_t width, std::uint32_t height, std::uint32_t usage,
                                 D3DFORMAT format, D3DPOOL pool)
{
    // The creation may succeed with another format than the one asked for, so level 0 is asked
    // what it really has. A mismatch counts as a failure, which lets the caller go on to its next
    // format.
    HRESULT hr = D3D_CreateTexture(&slot, width, height, usage, format, pool);
    if (SUCCEEDED(hr)) {
        IDirect3DTexture9* texture = slot->Texture2D();
        IDirect3DSurface9* surface = nullptr;
        hr = texture != nullptr ? texture->GetSurfaceLevel(0, &surface) : E_FAIL;
        D3DSURFACE_DESC desc{};
        if (SUCCEEDED(hr)) {
            hr = surface->GetDesc(&desc);
            // GetSurfaceLevel adds a reference, which must be given back whether or not GetDesc
            // worked.
            SafeRelease(surface);
        }
        if (SUCCEEDED(hr) && desc.Format != format) {
            hr = D3DERR_WRONGTEXTUREFORMAT;
        }
    }
    if (FAILED(hr)) {
        ReleaseTextureRef(slot);
    }
    return hr;
}

// Tries a default pool texture with a system memory partner first. If either cannot be made, a
// single dynamic texture takes their place and the staging slot is left without a texture, which
// the writers take as the sign to lock the drawing texture itself.
HRESULT CreateGlyphTexturePair(D3DTexture*& defaultSlot, D3DTexture*& stagingSlot, std::uint32_t width,
                               std::uint32_t height, D3DFORMAT format)
{
    HRESULT hr = CreateExactFormatTexture(defaultSlot, width, height, 0, format, D3DPOOL_DEFAULT);
    if (SUCCEEDED(hr)) {
        hr = CreateExactFormatTexture(stagingSlot, width, height, 0, format, D3DPOOL_SYSTEMMEM);
        if (SUCCEEDED(hr)) {
            if ((stagingSlot->kind & 2) == 0 && stagingSlot->Texture2D() != nullptr) {
                // Marks the new texture dirty in full, so the first upload also defines the texels
                // that no glyph has reached.
                stagingSlot->Texture2D()->AddDirtyRect(nullptr);
            }
            return hr;
        }
        // The slot is used again for the dynamic texture, so the first one has to be released
        // before that.
        ReleaseTextureRef(defaultSlot);
    }
    return CreateExactFormatTexture(defaultSlot, width, height, D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT);
}

} // namespace

// The source pixels are 16 bits wide with green in bits 5 to 10. Only green is read, as it has the
// finest steps, 0 to 63.
HRESULT ConvertCoverageToAlpha(const TextureLock& dest, const BitmapLock& src, std::int32_t gammaPercent)
{
    alpha_layout_t layout{};
    if (!AlphaLayout(dest.format, layout)) {
        return E_FAIL;
    }
    auto* destRow = static_cast<std::uint8_t*>(dest.rect.pBits);
    const std::uint8_t* srcRow = src.bits;
    for (std::int32_t y = 0; y < src.height; ++y) {
        for (std::int32_t x = 0; x < src.width; ++x) {
            std::uint16_t pixel = 0;
            std::memcpy(&pixel, srcRow + static_cast<std::ptrdiff_t>(x) * 2, 2);
            const std::uint32_t green = (pixel >> 5) & 0x3Fu;
            // Zero coverage bypasses the texel function, which would give A8 an alpha of 3 and
            // leave a faint box around each glyph.
            const std::uint32_t value =
                green == 0 ? 0 : layout.texel(AlphaOf(green, layout.alphaBits, gammaPercent));
            StoreTexel(destRow + static_cast<std::ptrdiff_t>(x) * layout.bytes, layout.bytes, value);
        }
        // Rows advance by Pitch, which may be larger than the width in bytes.
        destRow += dest.rect.Pitch;
        srcRow += src.stride;
    }
    return S_OK;
}

// Tries the formats in order of preference and keeps the first that works; if none does, the last
// error is returned.
HRESULT CreateGlyphTextures(D3DTexture*& defaultSlot, D3DTexture*& stagingSlot, std::uint32_t width,
                            std::uint32_t height, bool antialiased)
{
    std::vector<D3DFORMAT> formats;
    // A8 has no colour of its own, and the drawing code supplies white through a stage constant,
    // so it is offered only on devices that have one.
    if (d3dApplication != nullptr && (d3dApplication->caps.PrimitiveMiscCaps & D3DPMISCCAPS_PERSTAGECONSTANT) != 0) {
        formats.push_back(D3DFMT_A8);
    }
    // Antialiased text prefers A8L8 with its 6 usable bits of coverage; otherwise A4L4 comes
    // first, at half the memory.
    if (antialiased) {
        formats.insert(formats.end(), {D3DFMT_A8L8, D3DFMT_A4L4});
    } else {
        formats.insert(formats.end(), {D3DFMT_A4L4, D3DFMT_A8L8});
    }
    formats.insert(formats.end(), {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A2B10G10R10, D3DFMT_A1R5G5B5});
    HRESULT hr = E_FAIL;
    for (D3DFORMAT format : formats) {
        hr = CreateGlyphTexturePair(defaultSlot, stagingSlot, width, height, format);
        if (SUCCEEDED(hr)) {
            return hr;
        }
    }
    return hr;
}
