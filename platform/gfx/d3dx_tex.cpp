/*
 * Turns image files, raw pixel blocks and surfaces into textures or other surfaces, and writes
 * surfaces back out as image files. Pixels that need converting, keying or scaling take one route:
 * they are decoded to rgba_t, colour keyed, brought to size by Fit or Resample, then encoded into
 * the locked target. When format and size already agree and no colour key is set, rows are copied
 * as bytes instead. The creation functions first settle size, level count and format with the
 * Choose helpers, create the texture, then let FillFace write its levels from the top down,
 * because a level the file cannot supply is shrunk from the one above. Null arguments and bad
 * rectangles give D3DERR_INVALIDCALL, and files that cannot be decoded give D3DXERR_INVALIDDATA.
 */
#include "platform/gfx/d3dx_tex.h"

#include <algorithm>
#include <cstring>

#include "platform/fs.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/gfx/resample.h"
#include "platform/image/image.h"

using namespace rothmel::gfx;
namespace image = rothmel::image;

namespace {

// Smallest power of two that is not below the value: 300 gives 512, 256 stays 256, and 0 gives 1.
std::uint32_t NextPowerOfTwo(std::uint32_t value)
{
    std::uint32_t p = 1;
    while (p < value) {
        p <<= 1;
    }
    return p;
}

// Handles one dimension at a time, so width and height round independently: a 300 by 200 file with
// default sizes becomes 512 by 256. An explicit size is returned as it stands, without rounding.
std::uint32_t ChooseSize(std::uint32_t requested, std::uint32_t fileSize)
{
    if (requested == 0 || requested == D3DX_DEFAULT) {
        return NextPowerOfTwo(fileSize);
    }
    if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) {
        return fileSize;
    }
    return requested;
}

// Width and height are those of the texture to be created, not of the file, since scaling changes
// how many levels fit. A request above the full chain is cut down to it, and so is the file's own
// count.
std::uint32_t ChooseLevels(std::uint32_t requested, std::uint32_t fileLevels, std::uint32_t width,
                           std::uint32_t height)
{
    const std::uint32_t full = FullMipCount(width, height);
    if (requested == 0 || requested == D3DX_DEFAULT) {
        return full;
    }
    if (requested == D3DX_FROM_FILE) {
        return std::min(fileLevels, full);
    }
    return std::min(requested, full);
}

// The nearest format the device takes for a texture when the file's own is not one.
D3DFORMAT ChooseFormat(IDirect3DDevice9* device, D3DFORMAT requested, D3DFORMAT fileFormat, std::uint32_t usage,
                       D3DRESOURCETYPE type)
{
    // Unknown and from-file both mean the file's format, so the caller must pass a usable
    // fileFormat even when it has no file; the plain creation functions pass D3DFMT_A8R8G8B8.
    const D3DFORMAT wanted = requested == D3DFMT_UNKNOWN || requested == D3DFMT_FROM_FILE ? fileFormat : requested;
    backend_t& backend = device->backend();
    if (backend.SupportsFormat(wanted, usage, type)) {
        return wanted;
    }
    // The fallback keeps an alpha channel if the wanted format had one. A format without an entry
    // in the format table is treated as having no alpha and becomes D3DFMT_X8R8G8B8.
    const format_info_t* info = FindFormatInfo(wanted);
    const bool alpha = info != nullptr && info->hasAlpha;
    return alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// Turns a D3DX filter value into one the resampler knows. Triangle, box, none and D3DX_DEFAULT all
// reach the default case, which averages with a box when shrinking and interpolates when
// enlarging.
resample_filter ResampleFilter(std::uint32_t filter, bool shrinking)
{
    // The filter kind sits in the low byte and flags such as D3DX_FILTER_DITHER above it, so the
    // mask drops the flags. D3DX_DEFAULT masks to 0xFF, which matches no named filter.
    switch (filter & 0xFF) {
    case D3DX_FILTER_POINT:
        return resample_filter::point;
    case D3DX_FILTER_LINEAR:
        return resample_filter::linear;
    default:
        return shrinking ? resample_filter::box : resample_filter::linear;
    }
}

// Brings a picture to the target size: scaled with the filter, or with D3DX_FILTER_NONE
// placed at the top-left corner with transparent black around it.
std::vector<rgba_t> Fit(const std::vector<rgba_t>& source, std::uint32_t sw, std::uint32_t sh, std::uint32_t tw,
                        std::uint32_t th, std::uint32_t filter)
{
    if (sw == tw && sh == th) {
        return source;
    }
    // Without scaling, the overlap of both sizes is copied: a 100 by 50 picture on a 64 by 64
    // target loses its right 36 columns and leaves the bottom 14 rows transparent.
    if ((filter & 0xFF) == D3DX_FILTER_NONE) {
        std::vector<rgba_t> out(static_cast<std::size_t>(tw) * th, rgba_t{0, 0, 0, 0});
        for (std::uint32_t y = 0; y < std::min(sh, th); ++y) {
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(y) * sw, std::min(sw, tw),
                        out.begin() + static_cast<std::ptrdiff_t>(y) * tw);
        }
        return out;
    }
    // Counts as shrinking only when neither side grows, so 64 by 64 to 32 by 128 uses linear
    // rather than box under the default filter.
    return Resample(source, sw, sh, tw, th, ResampleFilter(filter, tw <= sw && th <= sh));
}

// Must run before scaling, because blended pixels at the edge of a keyed area would no longer
// equal the key exactly.
void ApplyColourKey(std::vector<rgba_t>& pixels, D3DCOLOR key)
{
    // Zero means no key, so transparent black itself cannot be chosen as one.
    if (key == 0) {
        return;
    }
    for (rgba_t& p : pixels) {
        // The whole colour is compared, alpha included: the key 0xFFFF00FF hits opaque magenta but
        // not half-transparent magenta.
        if (RgbaToColor(p) == key) {
            p = rgba_t{0, 0, 0, 0};
        }
    }
}

// Decodes one stored level at its own size. Rows in the picture are taken as tightly packed, so
// the pitch comes from the format and level width alone.
bool DecodeLevel(const image::image_t& picture, std::uint32_t face, std::uint32_t level, std::vector<rgba_t>& out)
{
    const std::uint32_t w = picture.LevelWidth(level);
    const std::uint32_t h = picture.LevelHeight(level);
    return DecodePixels(picture.format, picture.data.data() + picture.Offset(face, level),
                        FormatRowPitch(picture.format, w), w, h, out);
}

// Right and bottom are exclusive, so right minus left gives the width directly.
RECT Whole(std::uint32_t width, std::uint32_t height)
{
    return {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// Reads a rectangle of a surface into rgba_t pixels, row after row without padding. The rectangle
// must not be inverted, as its sides are cast to unsigned sizes.
HRESULT ReadSurface(IDirect3DSurface9* surface, const RECT& rect, std::vector<rgba_t>& out,
                    const PALETTEENTRY* palette)
{
    D3DLOCKED_RECT locked;
    HRESULT hr = surface->LockRect(&locked, &rect, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        return hr;
    }
    const bool ok = DecodePixels(surface->format(), locked.pBits, static_cast<std::uint32_t>(locked.Pitch),
                                 static_cast<std::uint32_t>(rect.right - rect.left),
                                 static_cast<std::uint32_t>(rect.bottom - rect.top), out, palette);
    // Unlocked before the decode result is looked at, so a failed decode does not leave the
    // surface locked.
    surface->UnlockRect();
    return ok ? D3D_OK : D3DERR_INVALIDCALL;
}

// Counterpart of ReadSurface: pixels must hold exactly the width times height of the rectangle,
// packed without gaps.
HRESULT WriteSurface(IDirect3DSurface9* surface, const RECT& rect, const std::vector<rgba_t>& pixels)
{
    // Checked before locking, so a format that cannot be encoded is refused with the surface
    // untouched.
    if (!CanEncodeFormat(surface->format())) {
        return D3DERR_INVALIDCALL;
    }
    D3DLOCKED_RECT locked;
    // No discard flag here, because the rectangle may cover just part of the surface and the
    // pixels around it have to survive.
    HRESULT hr = surface->LockRect(&locked, &rect, 0);
    if (FAILED(hr)) {
        return hr;
    }
    EncodePixels(surface->format(), pixels.data(), static_cast<std::uint32_t>(rect.right - rect.left),
                 static_cast<std::uint32_t>(rect.bottom - rect.top), locked.pBits,
                 static_cast<std::uint32_t>(locked.Pitch));
    return surface->UnlockRect();
}

// Copies a level of the picture byte for byte when formats and sizes agree.
bool CopyLevelBytes(const image::image_t& picture, std::uint32_t face, std::uint32_t level,
                    IDirect3DSurface9* surface)
{
    // A false result is not an error for FillFace; it falls through to decoding, which can convert
    // and scale.
    if (picture.format != surface->format() || picture.LevelWidth(level) != surface->width() ||
        picture.LevelHeight(level) != surface->height()) {
        return false;
    }
    D3DLOCKED_RECT locked;
    // The old contents can be discarded because the loop below overwrites the full level.
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_DISCARD))) {
        return false;
    }
    // Row size and row count come from the format, since block-compressed formats keep several
    // pixel lines in one row of blocks. The locked pitch may be larger than rowBytes, hence one
    // memcpy per row.
    const std::uint32_t rowBytes = FormatRowPitch(picture.format, surface->width());
    const std::uint32_t rows = FormatRowCount(picture.format, surface->height());
    const std::uint8_t* from = picture.data.data() + picture.Offset(face, level);
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                    from + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    }
    surface->UnlockRect();
    return true;
}

// Fills every level of one face of a texture from a picture.
HRESULT FillFace(IDirect3DBaseTexture9* texture, std::uint32_t face, const image::image_t& picture,
                 std::uint32_t pictureFace, std::uint32_t filter, std::uint32_t mipFilter, D3DCOLOR colorKey)
{
    // previous holds the decoded pixels of the level just written, the source for the next level.
    // A previousWidth of 0 means no decoded copy is at hand.
    pixel_store_t& store = texture->store();
    std::vector<rgba_t> previous;
    std::uint32_t previousWidth = 0;
    std::uint32_t previousHeight = 0;
    for (std::uint32_t level = 0; level < store.levels(); ++level) {
        // The surface obtained here carries a reference, so each way out of the loop body after
        // this call succeeds has to release it.
        IDirect3DSurface9* surface = nullptr;
        HRESULT hr = texture->IsCube()
                         ? static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(
                               static_cast<D3DCUBEMAP_FACES>(face), level, &surface)
                         : static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(level, &surface);
        if (FAILED(hr)) {
            return hr;
        }
        const std::uint32_t w = surface->width();
        const std::uint32_t h = surface->height();
        const bool fromFile = level < picture.info.levels;
        // A colour key rules out the byte copy, because keyed pixels must be found and cleared in
        // decoded form.
        if (colorKey == 0 && fromFile && CopyLevelBytes(picture, pictureFace, level, surface)) {
            // The bytes went straight to the surface, so any older decoded level is dropped;
            // keeping it would make the next level shrink from the wrong picture.
            previous.clear();
            previousWidth = 0;
            surface->Release();
            continue;
        }
        std::vector<rgba_t> pixels;
        // Level 0 comes from the file and is scaled to fit. Deeper levels do so only when their
        // sizes match: a 300 by 200 file in a 512 by 256 texture has a 150 by 100 level 1 where
        // 256 by 128 is needed, so that level is shrunk from the one above.
        if (level == 0 || (fromFile && picture.LevelWidth(level) == w && picture.LevelHeight(level) == h)) {
            if (!DecodeLevel(picture, pictureFace, level, pixels)) {
                surface->Release();
                return D3DXERR_INVALIDDATA;
            }
            ApplyColourKey(pixels, colorKey);
            pixels = Fit(pixels, picture.LevelWidth(level), picture.LevelHeight(level), w, h, filter);
        } else {
            // Level 0 took the branch above, so level is at least 1 here and level - 1 cannot
            // wrap.
            if (previousWidth == 0) {
                // The level above was copied as bytes: read it back to shrink it.
                const D3DFORMAT f = store.format();
                const std::uint32_t sub = store.SubIndex(face, level - 1);
                previousWidth = store.LevelWidth(level - 1);
                previousHeight = store.LevelHeight(level - 1);
                DecodePixels(f, store.Sub(sub).bytes.data(), store.Pitch(level - 1), previousWidth, previousHeight,
                             previous);
            }
            pixels = Resample(previous, previousWidth, previousHeight, w, h, ResampleFilter(mipFilter, true));
        }
        hr = WriteSurface(surface, Whole(w, h), pixels);
        surface->Release();
        if (FAILED(hr)) {
            return hr;
        }
        // Moved after the surface is written, as the pixels are not needed here again; the sizes
        // must be updated with them.
        previous = std::move(pixels);
        previousWidth = w;
        previousHeight = h;
    }
    return D3D_OK;
}

// Describes the file and not the texture or surface made from it, whose size, format and level
// count may differ. A null info is accepted and skipped.
void FillInfo(const image::image_info_t& file, D3DRESOURCETYPE type, D3DXIMAGE_INFO* info)
{
    if (info != nullptr) {
        *info = {file.width, file.height, 1, file.levels, file.format, type,
                 static_cast<D3DXIMAGE_FILEFORMAT>(file.fileFormat)};
    }
}

// Shared by the loaders from file data: the reason for a failure goes to the log, and the caller
// just reports invalid data.
bool Decode(const void* data, std::uint32_t size, image::image_t& picture)
{
    std::string error;
    if (!image::DecodeImage(data, size, picture, error)) {
        LogLine("image file: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace

// Uses ReadImageInfo and builds no picture. Exactly six faces are reported as a cube texture,
// anything else as a plain one.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, std::uint32_t size, D3DXIMAGE_INFO* info)
{
    if (data == nullptr || size == 0 || info == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    image::image_info_t file;
    std::string error;
    if (!image::ReadImageInfo(data, size, file, error)) {
        return D3DXERR_INVALIDDATA;
    }
    FillInfo(file, file.faces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE, info);
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, std::uint32_t width, std::uint32_t height,
                          std::uint32_t mipLevels, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture)
{
    if (device == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // A missing size becomes 256, unlike the file loaders, which take it from the picture.
    // Explicit sizes are not rounded to a power of two.
    width = width == 0 || width == D3DX_DEFAULT ? 256 : width;
    height = height == 0 || height == D3DX_DEFAULT ? 256 : height;
    // CreateTexture takes 0 as a request for the full chain, so D3DX_DEFAULT is translated to it.
    const std::uint32_t levels = mipLevels == D3DX_DEFAULT ? 0 : mipLevels;
    const D3DFORMAT chosen = ChooseFormat(device, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format,
                                          D3DFMT_A8R8G8B8, usage, D3DRTYPE_TEXTURE);
    return device->CreateTexture(width, height, levels, usage, chosen, pool, texture);
}

HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, std::uint32_t size, std::uint32_t mipLevels,
                              std::uint32_t usage, D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture)
{
    if (device == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    size = size == 0 || size == D3DX_DEFAULT ? 256 : size;
    const D3DFORMAT chosen = ChooseFormat(device, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format,
                                          D3DFMT_A8R8G8B8, usage, D3DRTYPE_CUBETEXTURE);
    return device->CreateCubeTexture(size, mipLevels == D3DX_DEFAULT ? 0 : mipLevels, usage, chosen, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                          IDirect3DTexture9** texture)
{
    // The defaults mean sizes rounded up to powers of two, a full mip chain, the file's format if
    // the device takes it, the managed pool and no colour key.
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                            std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                            std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                            std::uint32_t filter, std::uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY*, IDirect3DTexture9** texture)
{
    if (device == nullptr || texture == nullptr || data == nullptr || size == 0) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    image::image_t picture;
    if (!Decode(data, size, picture)) {
        return D3DXERR_INVALIDDATA;
    }
    const std::uint32_t w = ChooseSize(width, picture.info.width);
    const std::uint32_t h = ChooseSize(height, picture.info.height);
    // Has to follow the size choice, as the level count is limited by the final width and height.
    const std::uint32_t levels = ChooseLevels(mipLevels, picture.info.levels, w, h);
    const D3DFORMAT chosen = ChooseFormat(device, format, picture.info.format, usage, D3DRTYPE_TEXTURE);
    HRESULT hr = device->CreateTexture(w, h, levels, usage, chosen, pool, texture);
    if (FAILED(hr)) {
        return hr;
    }
    hr = FillFace(*texture, 0, picture, 0, filter, mipFilter, colorKey);
    if (FAILED(hr)) {
        // A partly filled texture is not handed to the caller; the reference from CreateTexture is
        // given up here.
        SafeRelease(*texture);
        return hr;
    }
    FillInfo(picture.info, D3DRTYPE_TEXTURE, info);
    return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, std::uint32_t size,
                                                std::uint32_t edge, std::uint32_t mipLevels, std::uint32_t usage,
                                                D3DFORMAT format, D3DPOOL pool, std::uint32_t filter,
                                                std::uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                                PALETTEENTRY*, IDirect3DCubeTexture9** texture)
{
    if (device == nullptr || texture == nullptr || data == nullptr || size == 0) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    image::image_t picture;
    if (!Decode(data, size, picture)) {
        return D3DXERR_INVALIDDATA;
    }
    // The edge comes from the picture's width alone; a picture of another height is fitted to the
    // square by FillFace.
    const std::uint32_t e = ChooseSize(edge, picture.info.width);
    const std::uint32_t levels = ChooseLevels(mipLevels, picture.info.levels, e, e);
    const D3DFORMAT chosen = ChooseFormat(device, format, picture.info.format, usage, D3DRTYPE_CUBETEXTURE);
    HRESULT hr = device->CreateCubeTexture(e, levels, usage, chosen, pool, texture);
    if (FAILED(hr)) {
        return hr;
    }
    // Stops at the first face that fails, and the check after the loop then releases the whole
    // texture.
    for (std::uint32_t face = 0; face < 6 && SUCCEEDED(hr); ++face) {
        hr = FillFace(*texture, face, picture, picture.info.faces == 6 ? face : 0, filter, mipFilter, colorKey);
    }
    if (FAILED(hr)) {
        SafeRelease(*texture);
        return hr;
    }
    FillInfo(picture.info, D3DRTYPE_CUBETEXTURE, info);
    return D3D_OK;
}

HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* target, const PALETTEENTRY*, const RECT* targetRect,
                                  const void* source, D3DFORMAT sourceFormat, std::uint32_t sourcePitch,
                                  const PALETTEENTRY* sourcePalette, const RECT* sourceRect, std::uint32_t filter,
                                  D3DCOLOR colorKey)
{
    // The source rectangle is mandatory, because a bare pointer says nothing about the size of the
    // picture.
    if (target == nullptr || source == nullptr || sourceRect == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const RECT to = targetRect != nullptr ? *targetRect : Whole(target->width(), target->height());
    const auto sw = static_cast<std::uint32_t>(sourceRect->right - sourceRect->left);
    const auto sh = static_cast<std::uint32_t>(sourceRect->bottom - sourceRect->top);
    const format_info_t* info = FindFormatInfo(sourceFormat);
    // Compressed formats are refused because the start address below is computed per pixel, with
    // blockBytes as the size of one pixel.
    if (info == nullptr || info->blockBytes == 0 || sourceRect->left < 0 || sourceRect->top < 0 || sw == 0 ||
        sh == 0 || IsCompressedFormat(sourceFormat)) {
        return D3DERR_INVALIDCALL;
    }
    // For a rectangle at left 4, top 2 in a 4-byte format with a pitch of 256, reading starts at
    // byte 2 * 256 + 4 * 4 = 528.
    const auto* start = static_cast<const std::uint8_t*>(source) +
                        static_cast<std::size_t>(sourceRect->top) * sourcePitch +
                        static_cast<std::size_t>(sourceRect->left) * info->blockBytes;
    std::vector<rgba_t> pixels;
    if (!DecodePixels(sourceFormat, start, sourcePitch, sw, sh, pixels, sourcePalette)) {
        return D3DERR_INVALIDCALL;
    }
    ApplyColourKey(pixels, colorKey);
    const auto tw = static_cast<std::uint32_t>(to.right - to.left);
    const auto th = static_cast<std::uint32_t>(to.bottom - to.top);
    return WriteSurface(target, to, Fit(pixels, sw, sh, tw, th, filter));
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* target, const PALETTEENTRY*, const RECT* targetRect,
                                   IDirect3DSurface9* source, const PALETTEENTRY* sourcePalette,
                                   const RECT* sourceRect, std::uint32_t filter, D3DCOLOR colorKey)
{
    if (target == nullptr || source == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const RECT from = sourceRect != nullptr ? *sourceRect : Whole(source->width(), source->height());
    const RECT to = targetRect != nullptr ? *targetRect : Whole(target->width(), target->height());
    const auto sw = static_cast<std::uint32_t>(from.right - from.left);
    const auto sh = static_cast<std::uint32_t>(from.bottom - from.top);
    const auto tw = static_cast<std::uint32_t>(to.right - to.left);
    const auto th = static_cast<std::uint32_t>(to.bottom - to.top);
    // The direct copy needs no codec, so it also serves formats that WriteSurface would refuse.
    // Scaling, conversion or a colour key forces the decoded route below.
    if (source->format() == target->format() && sw == tw && sh == th && colorKey == 0) {
        D3DLOCKED_RECT in;
        HRESULT hr = source->LockRect(&in, &from, D3DLOCK_READONLY);
        if (FAILED(hr)) {
            return hr;
        }
        D3DLOCKED_RECT out;
        hr = target->LockRect(&out, &to, 0);
        if (SUCCEEDED(hr)) {
            const std::uint32_t rowBytes = FormatRowPitch(source->format(), sw);
            for (std::uint32_t row = 0; row < FormatRowCount(source->format(), sh); ++row) {
                std::memcpy(static_cast<std::uint8_t*>(out.pBits) + static_cast<std::size_t>(row) * out.Pitch,
                            static_cast<const std::uint8_t*>(in.pBits) + static_cast<std::size_t>(row) * in.Pitch,
                            rowBytes);
            }
            target->UnlockRect();
        }
        // Reached whether or not the target could be locked, so the source lock is given back and
        // hr still carries the target's failure.
        source->UnlockRect();
        return hr;
    }
    std::vector<rgba_t> pixels;
    HRESULT hr = ReadSurface(source, from, pixels, sourcePalette);
    if (FAILED(hr)) {
        return hr;
    }
    ApplyColourKey(pixels, colorKey);
    return WriteSurface(target, to, Fit(pixels, sw, sh, tw, th, filter));
}

HRESULT D3DXLoadSurfaceFromFileInMemory(IDirect3DSurface9* target, const PALETTEENTRY*, const RECT* targetRect,
                                        const void* data, std::uint32_t size, const RECT* sourceRect,
                                        std::uint32_t filter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info)
{
    if (target == nullptr || data == nullptr || size == 0) {
        return D3DERR_INVALIDCALL;
    }
    image::image_t picture;
    if (!Decode(data, size, picture)) {
        return D3DXERR_INVALIDDATA;
    }
    std::vector<rgba_t> pixels;
    // Takes the first level of the first face; further levels and faces of the file are not used.
    if (!DecodeLevel(picture, 0, 0, pixels)) {
        return D3DXERR_INVALIDDATA;
    }
    RECT from = sourceRect != nullptr ? *sourceRect : Whole(picture.info.width, picture.info.height);
    // Checked against the picture before the casts and the copy, which would otherwise read
    // outside the decoded pixels. Empty and inverted rectangles are refused too.
    if (from.left < 0 || from.top < 0 || from.right > static_cast<std::int32_t>(picture.info.width) ||
        from.bottom > static_cast<std::int32_t>(picture.info.height) || from.left >= from.right ||
        from.top >= from.bottom) {
        return D3DERR_INVALIDCALL;
    }
    const auto sw = static_cast<std::uint32_t>(from.right - from.left);
    const auto sh = static_cast<std::uint32_t>(from.bottom - from.top);
    // Cuts the rectangle out first, so scaling cannot blend in pixels from outside it. In a
    // picture 100 wide with left 10 and top 5, row 0 starts at pixel 510.
    std::vector<rgba_t> part(static_cast<std::size_t>(sw) * sh);
    for (std::uint32_t y = 0; y < sh; ++y) {
        std::copy_n(pixels.begin() + (static_cast<std::ptrdiff_t>(from.top + y) * picture.info.width + from.left), sw,
                    part.begin() + static_cast<std::ptrdiff_t>(y) * sw);
    }
    ApplyColourKey(part, colorKey);
    const RECT to = targetRect != nullptr ? *targetRect : Whole(target->width(), target->height());
    const auto tw = static_cast<std::uint32_t>(to.right - to.left);
    const auto th = static_cast<std::uint32_t>(to.bottom - to.top);
    if (to.left < 0 || to.top < 0 || tw == 0 || th == 0 || to.left >= to.right || to.top >= to.bottom) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = WriteSurface(target, to, Fit(part, sw, sh, tw, th, filter));
    // The caller's info is written only once the surface holds the picture, and it gives the size
    // of the whole file, not of the cut-out.
    if (SUCCEEDED(hr)) {
        FillInfo(picture.info, D3DRTYPE_SURFACE, info);
    }
    return hr;
}

HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY*, std::uint32_t sourceLevel,
                          std::uint32_t filter)
{
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    pixel_store_t& store = texture->store();
    const std::uint32_t first = sourceLevel == D3DX_DEFAULT ? 0 : sourceLevel;
    // Both directions are needed, as each level is decoded, shrunk and encoded again in the same
    // format. If the source level is the last one, the loops do nothing and the call succeeds.
    if (first >= store.levels() || !CanDecodeFormat(store.format()) || !CanEncodeFormat(store.format())) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DDevice9* device = texture->device();
    for (std::uint32_t face = 0; face < store.faces(); ++face) {
        // Levels must go in rising order, since each is made from the one directly above it and
        // not from the source level: with source 0, level 2 is shrunk from the new level 1.
        for (std::uint32_t level = first + 1; level < store.levels(); ++level) {
            const std::uint32_t from = store.SubIndex(face, level - 1);
            const std::uint32_t to = store.SubIndex(face, level);
            if (device != nullptr) {
                // The bytes are read from the store directly and not through a lock, so the CPU
                // copy has to be brought up to date first. Without a device, a level lacking valid
                // bytes is treated as zeros.
                device->MakeCpuCurrent(store, from, false);
            } else if (!store.Sub(from).cpuValid) {
                store.AllocateZeroed(from);
            }
            std::vector<rgba_t> pixels;
            DecodePixels(store.format(), store.Sub(from).bytes.data(), store.Pitch(level - 1),
                         store.LevelWidth(level - 1), store.LevelHeight(level - 1), pixels);
            const std::vector<rgba_t> smaller =
                Resample(pixels, store.LevelWidth(level - 1), store.LevelHeight(level - 1), store.LevelWidth(level),
                         store.LevelHeight(level), ResampleFilter(filter, true));
            // The level's bytes must exist before EncodePixels writes into them.
            store.AllocateZeroed(to);
            EncodePixels(store.format(), smaller.data(), store.LevelWidth(level), store.LevelHeight(level),
                         store.Sub(to).bytes.data(), store.Pitch(level));
            if (device != nullptr) {
                // Tells the device that this level changed on the CPU side, because no LockRect
                // and UnlockRect pair did so.
                device->MarkCpuWritten(store, to);
            }
        }
    }
    return D3D_OK;
}

HRESULT D3DXSaveSurfaceToFileInMemory(ID3DXBuffer** buffer, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                                      const PALETTEENTRY* palette, const RECT* rect)
{
    if (buffer == nullptr || surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    const RECT area = rect != nullptr ? *rect : Whole(surface->width(), surface->height());
    std::vector<rgba_t> pixels;
    HRESULT hr = ReadSurface(surface, area, pixels, palette);
    if (FAILED(hr)) {
        return hr;
    }
    const auto w = static_cast<std::uint32_t>(area.right - area.left);
    const auto h = static_cast<std::uint32_t>(area.bottom - area.top);
    // The encoder is handed A8R8G8B8 whatever the surface's format, with rows packed at four bytes
    // a pixel: a width of 10 gives a pitch of 40. On failure the caller's buffer pointer stays
    // null.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(w) * h * 4);
    EncodePixels(D3DFMT_A8R8G8B8, pixels.data(), w, h, argb.data(), w * 4);
    std::vector<std::uint8_t> file;
    std::string error;
    if (!image::EncodeImage(static_cast<image::file_format>(format), argb.data(), w * 4, w, h, file, error)) {
        LogLine("writing a picture: %s", error.c_str());
        return D3DERR_INVALIDCALL;
    }
    *buffer = new ID3DXBuffer(std::move(file));
    return D3D_OK;
}

// Builds the complete file in memory first, so a surface that cannot be read or encoded fails
// before the path is touched.
HRESULT D3DXSaveSurfaceToFileW(const char16_t* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect)
{
    if (path == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    ID3DXBuffer* buffer = nullptr;
    HRESULT hr = D3DXSaveSurfaceToFileInMemory(&buffer, format, surface, palette, rect);
    if (FAILED(hr)) {
        return hr;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer->GetBufferPointer());
    const rothmel::platform::win32_error_t error =
        rothmel::platform::ReplaceFileContents(path, std::span<const std::uint8_t>(bytes, buffer->GetBufferSize()));
    // Released only after the write, because bytes points into the buffer. The release comes
    // before the result is examined, so it happens on failure as well.
    buffer->Release();
    return error == 0 ? D3D_OK : HRESULT_FROM_WIN32(error);
}
