/*
 * Loads image files as ARGB pixels and keeps one shared texture that holds the cursor's picture.
 * Setting a picture checks its size, reuses or recreates the texture and copies the pixels in;
 * drawing then uses whatever texture is held. A failed set releases the texture, so a caller must
 * set a picture successfully before drawing shows anything.
 */
#include "graphics/device/cursor_pictures.h"

#include <cstring>
#include <string>

#include "app/shell_identity.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/image_cache.h"
#include "graphics/device/texture.h"
#include "platform/gfx/d3d_formats.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/image/image.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

namespace {

constexpr const char* kLoadOperation = "D3D_LoadImagePixels";
constexpr const char* kCursorOperation = "D3D_SetSoftwareCursor";

// Returns a reference to the pointer itself, so that creation and release change the one shared
// slot.
D3DTexture*& CursorTexture()
{
    static D3DTexture* texture = nullptr;
    return texture;
}

// The first level of the first face as ARGB; DDS files keep their own format and go through
// the pixel codec.
bool ToArgb(const rothmel::image::image_t& image, std::vector<std::uint32_t>& argb, std::string& error)
{
    const std::uint32_t width = image.info.width;
    const std::uint32_t height = image.info.height;
    argb.resize(std::size_t(width) * height);
    if (image.format == D3DFMT_A8R8G8B8) {
        // The whole picture is copied as one block, which relies on rows of width * 4 bytes
        // without padding.
        std::memcpy(argb.data(), image.data.data(), argb.size() * 4);
        return true;
    }
    std::vector<rothmel::gfx::rgba_t> pixels;
    if (!rothmel::gfx::DecodePixels(image.format, image.data.data(), rothmel::gfx::FormatRowPitch(image.format, width),
                                    width, height, pixels)) {
        error = std::string("pixel format ") + D3D_FormatName(image.format, nullptr) + " cannot be read";
        return false;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        argb[i] = rothmel::gfx::RgbaToColor(pixels[i]);
    }
    return true;
}

// Logs the failure and clears all three outputs, so no half-loaded picture reaches the caller. The
// result is always false, which lets callers return it directly.
bool FailLoad(const std::u16string& path, HRESULT result, const std::string& error,
              std::vector<std::uint32_t>& argb, int& width, int& height)
{
    LogObjectResult(kLoadOperation, result, PathOrNill(path.c_str()));
    if (!error.empty()) {
        DebugPrintf("%s: %s", kLoadOperation, error.c_str());
    }
    argb.clear();
    width = 0;
    height = 0;
    return false;
}

// Tells whether the texture can take a new picture as it is: it must still have its device object
// and match the image size exactly.
bool HasDeviceTexture(const D3DTexture* texture, int width, int height)
{
    return texture != nullptr && texture->texture != nullptr && texture->imageWidth == std::uint32_t(width) &&
           texture->imageHeight == std::uint32_t(height);
}

HRESULT MakeCursorTexture(int width, int height)
{
    D3DTexture*& texture = CursorTexture();
    ReleaseTextureRef(texture);
    // Without the hardware cursor the format has a single alpha bit, so partly transparent pixels
    // end up either opaque or clear.
    const D3DFORMAT format = UseHardwareCursor() ? D3DFMT_A8R8G8B8 : D3DFMT_A1R5G5B5;
    const HRESULT hr =
        D3D_CreateTexture(&texture, std::uint32_t(width), std::uint32_t(height), 0, format, D3DPOOL_DEFAULT);
    if (SUCCEEDED(hr)) {
        D3D_SetName(texture, u"SW Cursor");
    }
    return hr;
}

// The cell goes through a system-memory surface of the texture's format (converted there) into
// the top level, which lives in the default pool.
HRESULT FillCursorTexture(IDirect3DDevice9Ex& device, const std::vector<std::uint32_t>& argb, int width, int height)
{
    D3DTexture* texture = CursorTexture();
    IDirect3DSurface9* staging = nullptr;
    IDirect3DSurface9* level = nullptr;
    // UpdateSurface needs a system-memory source and a default-pool target of the same format,
    // hence the staging surface takes its format from the texture.
    HRESULT hr = device.CreateOffscreenPlainSurface(std::uint32_t(width), std::uint32_t(height), texture->format,
                                                   D3DPOOL_SYSTEMMEM, &staging);
    if (SUCCEEDED(hr)) {
        const RECT whole{0, 0, width, height};
        // The source pitch is four bytes a pixel: a picture 32 wide has rows of 128 bytes.
        hr = D3DXLoadSurfaceFromMemory(staging, nullptr, nullptr, argb.data(), D3DFMT_A8R8G8B8,
                                       std::uint32_t(width) * 4, nullptr, &whole, D3DX_FILTER_NONE, 0);
    }
    if (SUCCEEDED(hr)) {
        hr = texture->Texture2D() != nullptr ? texture->Texture2D()->GetSurfaceLevel(0, &level) : E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        hr = device.UpdateSurface(staging, nullptr, level, nullptr);
    }
    // Reached on success and failure alike; a surface that was never obtained is still null here.
    SafeRelease(level);
    SafeRelease(staging);
    return hr;
}

} // namespace

bool D3D_LoadImagePixels(const std::u16string& path, std::vector<std::uint32_t>& argb, int& width, int& height)
{
    std::uint32_t size = 0;
    const ImageFileData file = ReadImageFile(path, D3D_ImageCacheInUse(), &size);
    if (file.empty()) {
        return FailLoad(path, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), {}, argb, width, height);
    }
    rothmel::image::image_t image;
    std::string error;
    // ToArgb runs only if decoding succeeded, and either step leaves its reason in the same error
    // string.
    if (!rothmel::image::DecodeImage(file.data(), size, image, error) || !ToArgb(image, argb, error)) {
        return FailLoad(path, D3DXERR_INVALIDDATA, error, argb, width, height);
    }
    width = static_cast<int>(image.info.width);
    height = static_cast<int>(image.info.height);
    return true;
}

bool UseHardwareCursor()
{
    // The application pointer is tested before its caps are read, so this can be asked before the
    // application exists and then gives false.
    return rothmel::app::LauncherSettings().hwCursor != 0 && d3dApplication != nullptr &&
           (d3dApplication->caps.CursorCaps & D3DCURSORCAPS_COLOR) != 0;
}

bool D3D_SetSoftwareCursor(const std::vector<std::uint32_t>& argb, int width, int height)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    HRESULT hr = E_FAIL;
    // The signs are checked before the casts, as a negative size would become a huge unsigned one.
    // A 32 by 32 picture needs exactly 1024 entries.
    if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height)) {
        hr = E_INVALIDARG;
    } else if (device != nullptr) {
        // A picture of the same size reuses the texture, so changing between equally large cursors
        // only costs the copy.
        hr = HasDeviceTexture(CursorTexture(), width, height) ? D3D_OK : MakeCursorTexture(width, height);
        if (SUCCEEDED(hr)) {
            hr = FillCursorTexture(*device, argb, width, height);
        }
    }
    if (FAILED(hr)) {
        LogResult(kCursorOperation, hr);
        // The former picture goes too, so a failed change leaves no cursor instead of a stale one.
        D3D_ReleaseSoftwareCursor();
        return false;
    }
    return true;
}

void D3D_DrawSoftwareCursor(float x, float y)
{
    D3DTexture* texture = CursorTexture();
    if (texture == nullptr) {
        return;
    }
    const auto width = static_cast<float>(texture->imageWidth);
    const auto height = static_cast<float>(texture->imageHeight);
    // Source and target have the same size, so the picture is not scaled: 32 by 32 at (10, 20)
    // covers 10 to 42 across and 20 to 52 down.
    const D3DRECTF source{0, 0, width, height};
    D3D_DrawTexture(texture, D3DRECTF{x, y, x + width, y + height}, &source, 0xFFFFFFFF, 0.0f);
}

void D3D_ReleaseSoftwareCursor() { ReleaseTextureRef(CursorTexture()); }

// The pointer is lent, not handed over: a picture of another size, a failed set or a release gives
// up the texture behind it. It is null while no cursor is set.
D3DTexture* D3D_SoftwareCursorTexture() { return CursorTexture(); }
