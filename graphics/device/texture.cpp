// Texture objects: creation blank and from image files, content across resets, pasting images.
#include "graphics/device/texture.h"

#include <algorithm>

#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/path_key.h"
#include "graphics/device/resource_lock.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

std::int32_t D3D_TextureMipLevels = 1;
std::int32_t D3D_TextureSizeDivisor = 1;

namespace {

// The two results for which the creation methods try again in system memory; other failures are
// final.
bool OutOfMemory(HRESULT hr) { return hr == D3DERR_OUTOFVIDEOMEMORY || hr == E_OUTOFMEMORY; }

// The format the adapter takes for textures, along A8R8G8B8 -> A4R4G4B4, X8R8G8B8 -> R5G6B5,
// other -> X8R8G8B8; false when even R5G6B5 is refused.
bool UsableFormat(D3DApplication& app, D3DRESOURCETYPE type, D3DFORMAT& format, HRESULT& result)
{
    // Each refusal moves one step down, and `format` keeps the step reached, so the caller creates
    // with the accepted format. If all are refused, A8R8G8B8 takes four checks: A4R4G4B4 has no
    // case of its own and goes through default to X8R8G8B8, then R5G6B5 ends the loop. `result`
    // holds the last check's outcome.
    for (;;) {
        result = app.d3d->CheckDeviceFormat(app.adapter, D3DDEVTYPE_HAL, app.presentParams.BackBufferFormat, 0,
                                            type, format);
        if (SUCCEEDED(result)) {
            return true;
        }
        switch (format) {
        case D3DFMT_A8R8G8B8:
            format = D3DFMT_A4R4G4B4;
            break;
        case D3DFMT_X8R8G8B8:
            format = D3DFMT_R5G6B5;
            break;
        case D3DFMT_R5G6B5:
            return false;
        default:
            format = D3DFMT_X8R8G8B8;
            break;
        }
    }
}

// The surface comes back with a reference of its own, which the caller must release. `face` counts
// only for cube textures; a 2D texture ignores it.
IDirect3DSurface9* LevelZero(IDirect3DBaseTexture9* texture, std::uint32_t face)
{
    IDirect3DSurface9* surface = nullptr;
    if (texture->IsCube()) {
        static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0,
                                                                      &surface);
    } else {
        static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(0, &surface);
    }
    return surface;
}

} // namespace

std::vector<D3DTexture*>& D3D_TextureSet()
{
    static std::vector<D3DTexture*> set;
    return set;
}

D3DTexture::D3DTexture()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    D3D_TextureSet().push_back(this);
}

D3DTexture::~D3DTexture()
{
    // Held for the whole teardown, so code walking the texture set under the lock doesn't meet a
    // half-destroyed entry. RemoveFromRegistry takes the same lock again inside this scope, which
    // relies on one thread being able to enter it twice.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    SafeRelease(texture);
    SafeRelease(backup);
    path.reset();
    name.reset();
    RemoveFromRegistry();
    std::vector<D3DTexture*>& set = D3D_TextureSet();
    set.erase(std::remove(set.begin(), set.end(), this), set.end());
    queuedImages.clear();
}

std::int32_t D3DTexture::Release()
{
    // The destructor is private, so code outside the class ends a texture through this call.
    // Acquire-release ordering makes the other threads' earlier writes visible to the thread that
    // deletes.
    const std::int32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

IDirect3DTexture9* D3DTexture::Texture2D() const
{
    // The cast is unchecked, so the kind is tested first; a cube texture gives null here, as a 2D
    // one does in CubeTexture.
    return texture != nullptr && !texture->IsCube() ? static_cast<IDirect3DTexture9*>(texture) : nullptr;
}

IDirect3DCubeTexture9* D3DTexture::CubeTexture() const
{
    return texture != nullptr && texture->IsCube() ? static_cast<IDirect3DCubeTexture9*>(texture) : nullptr;
}

const char16_t* D3DTexture::DisplayName() const { return NameOrNoName(name ? name->c_str() : nullptr); }

// Makes a blank texture with one mip level. The old device texture is released before the new one
// is made, so a failure leaves the object without its former content, unlike the file loaders
// below, which replace it only on success.
HRESULT D3DTexture::Create(std::uint32_t width, std::uint32_t height, std::uint32_t usageBits, D3DFORMAT formatWanted,
                           D3DPOOL poolWanted)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    SafeRelease(texture);
    // Assigned and not or-ed in, so a cube bit from earlier use is dropped; RestoreContent would
    // otherwise rebuild this texture as a cube.
    kind = 1;
    if (formatWanted == D3DFMT_UNKNOWN) {
        formatWanted = d3dApplication->presentParams.BackBufferFormat;
    }
    if (poolWanted == D3DPOOL_MANAGED) {
        poolWanted = D3DPOOL_DEFAULT; // the device has no managed pool
    }
    IDirect3DTexture9* made = nullptr;
    HRESULT hr = D3DXCreateTexture(device, width, height, 1, usageBits, formatWanted, poolWanted, &made);
    // When the default pool is out of memory, the texture is tried once more in system memory.
    // `poolWanted` is changed along with it so that `pool` records where the texture really lives,
    // which RestoreContent uses to rebuild it.
    if (FAILED(hr) && poolWanted == D3DPOOL_DEFAULT && OutOfMemory(hr)) {
        poolWanted = D3DPOOL_SYSTEMMEM;
        hr = D3DXCreateTexture(device, width, height, 1, usageBits, formatWanted, poolWanted, &made);
    }
    if (FAILED(hr)) {
        LogResult("D3DTexture::Create", hr);
        return hr;
    }
    texture = made;
    D3DSURFACE_DESC desc;
    // D3DX may adjust the requested size to what the device supports, so the real one is read
    // back. A request for 300x200 may yield a 512x256 surface; surfaceWidth is then 512 while
    // imageWidth and sourceWidth stay 300.
    made->GetLevelDesc(0, &desc);
    surfaceWidth = desc.Width;
    surfaceHeight = desc.Height;
    imageWidth = sourceWidth = width;
    imageHeight = sourceHeight = height;
    usage = usageBits;
    format = desc.Format;
    pool = poolWanted;
    return D3D_OK;
}

HRESULT D3DTexture::CreateFromFileInMemory(const void* data, std::uint32_t size, std::uint32_t usageBits,
                                           D3DFORMAT formatWanted, D3DPOOL poolWanted, const char16_t* filePath,
                                           std::uint32_t mipLevels)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    D3DXIMAGE_INFO info{};
    HRESULT hr = D3DXGetImageInfoFromFileInMemory(data, size, &info);
    D3DFORMAT chosen = formatWanted != D3DFMT_UNKNOWN ? formatWanted : info.Format;
    // UsableFormat may lower `chosen`, and on refusal it leaves its failure in `hr`, so the log
    // line at the end reports whichever stage failed.
    if (SUCCEEDED(hr) && UsableFormat(*d3dApplication, D3DRTYPE_TEXTURE, chosen, hr)) {
        // Clamped to 1 so that a zero or negative setting can't divide by zero or wrap to a huge
        // unsigned number. With a divisor of 2, a 1024x512 file is loaded at 512x256 and needs the
        // linear filter; with 1 there is no scaling and the pixels are copied as they are.
        const auto divisor = static_cast<std::uint32_t>(std::max(D3D_TextureSizeDivisor, 1));
        const std::uint32_t width = info.Width / divisor;
        const std::uint32_t height = info.Height / divisor;
        const std::uint32_t loadFilter = divisor < 2 ? D3DX_FILTER_NONE : D3DX_FILTER_LINEAR;
        if (poolWanted == D3DPOOL_MANAGED) {
            poolWanted = D3DPOOL_DEFAULT;
        }
        IDirect3DTexture9* made = nullptr;
        // The 0 after the mip filter is the colour key, which turns colour keying off. The two
        // null pointers decline the image information and the palette.
        hr = D3DXCreateTextureFromFileInMemoryEx(device, data, size, width, height, mipLevels, usageBits, chosen,
                                                 poolWanted, loadFilter, D3DX_DEFAULT, 0, nullptr, nullptr, &made);
        if (FAILED(hr) && poolWanted == D3DPOOL_DEFAULT && OutOfMemory(hr)) {
            poolWanted = D3DPOOL_SYSTEMMEM;
            hr = D3DXCreateTextureFromFileInMemoryEx(device, data, size, width, height, mipLevels, usageBits, chosen,
                                                     poolWanted, loadFilter, D3DX_DEFAULT, 0, nullptr, nullptr, &made);
        }
        if (SUCCEEDED(hr)) {
            // The old texture is dropped only now that its replacement exists, so a failed load
            // leaves the former one in place.
            SafeRelease(texture);
            texture = made;
            D3DSURFACE_DESC desc;
            made->GetLevelDesc(0, &desc);
            surfaceWidth = desc.Width;
            surfaceHeight = desc.Height;
            // The part of the surface the picture covers. Unscaled, a 300-wide file on a 512-wide
            // surface gives min(512, 300) = 300. With divisor 2, a 1024-wide file on a 512-wide
            // surface gives 512, while sourceWidth stays 1024; D3D_TextureQuad uses that ratio to
            // convert file pixels.
            imageWidth = std::min(surfaceWidth, info.Width);
            imageHeight = std::min(surfaceHeight, info.Height);
            sourceWidth = info.Width;
            sourceHeight = info.Height;
            usage = usageBits;
            format = desc.Format;
            pool = poolWanted;
            filter = loadFilter;
            return D3D_OK;
        }
    }
    LogObjectResult("", hr, PathOrNill(filePath));
    return hr;
}

HRESULT D3DTexture::CreateCubeTex(const void* data, std::uint32_t size)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    D3DXIMAGE_INFO info{};
    HRESULT hr = D3DXGetImageInfoFromFileInMemory(data, size, &info);
    D3DFORMAT chosen = info.Format;
    if (SUCCEEDED(hr) && UsableFormat(*d3dApplication, D3DRTYPE_TEXTURE, chosen, hr)) {
        const auto divisor = static_cast<std::uint32_t>(std::max(D3D_TextureSizeDivisor, 1));
        // Cube faces are square, so the width alone sets the edge.
        const std::uint32_t edge = info.Width / divisor;
        const std::uint32_t loadFilter = divisor < 2 ? D3DX_FILTER_NONE : D3DX_FILTER_LINEAR;
        const auto levels = static_cast<std::uint32_t>(D3D_TextureMipLevels);
        D3DPOOL used = D3DPOOL_DEFAULT;
        IDirect3DCubeTexture9* made = nullptr;
        hr = D3DXCreateCubeTextureFromFileInMemoryEx(device, data, size, edge, levels, 0, chosen, used, loadFilter,
                                                     D3DX_DEFAULT, 0, nullptr, nullptr, &made);
        if (FAILED(hr) && OutOfMemory(hr)) {
            used = D3DPOOL_SYSTEMMEM;
            hr = D3DXCreateCubeTextureFromFileInMemoryEx(device, data, size, edge, levels, 0, chosen, used,
                                                         loadFilter, D3DX_DEFAULT, 0, nullptr, nullptr, &made);
        }
        if (SUCCEEDED(hr)) {
            SafeRelease(texture);
            texture = made;
            D3DSURFACE_DESC desc;
            made->GetLevelDesc(0, &desc);
            surfaceWidth = desc.Width;
            surfaceHeight = desc.Height;
            imageWidth = std::min(surfaceWidth, info.Width);
            imageHeight = std::min(surfaceHeight, info.Height);
            sourceWidth = info.Width;
            sourceHeight = info.Height;
            usage = 0;
            format = desc.Format;
            pool = used;
            filter = loadFilter;
            // Set only once a cube exists. RestoreContent depends on this bit, because by then
            // `texture` may be null and can't be asked whether it is a cube. Bit 0 is left as it
            // was.
            kind |= 2;
            return D3D_OK;
        }
    }
    LogResult("D3DTexture::CreateCubeTex(memory)", hr);
    return hr;
}

// Copies mip level 0 of one face, or of six for a cube. The face count comes from `from`, so both
// textures must be of the same kind. No scaling is requested; the sizes agree because SaveContent
// and RestoreContent both create from surfaceWidth and surfaceHeight.
HRESULT D3DTexture::CopyLevels(IDirect3DBaseTexture9* from, IDirect3DBaseTexture9* to)
{
    const std::uint32_t faces = from->IsCube() ? 6 : 1;
    for (std::uint32_t face = 0; face < faces; ++face) {
        IDirect3DSurface9* source = LevelZero(from, face);
        IDirect3DSurface9* target = LevelZero(to, face);
        const HRESULT hr = D3DXLoadSurfaceFromSurface(target, nullptr, nullptr, source, nullptr, nullptr,
                                                      D3DX_FILTER_NONE, 0);
        // Both references are dropped before the result is looked at, so the early return leaks
        // neither surface.
        SafeRelease(source);
        SafeRelease(target);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return D3D_OK;
}

// Copies the content into a system-memory twin, which a device reset doesn't destroy.
// RestoreContent is the counterpart that copies it back.
HRESULT D3DTexture::SaveContent()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || texture == nullptr) {
        return E_FAIL;
    }
    HRESULT hr = D3D_OK;
    // The twin is kept after the first save, and later saves copy into it again. One level is
    // enough because CopyLevels transfers level 0 alone.
    if (backup == nullptr) {
        if (texture->IsCube()) {
            IDirect3DCubeTexture9* cube = nullptr;
            hr = D3DXCreateCubeTexture(device, surfaceWidth, 1, 0, format, D3DPOOL_SYSTEMMEM, &cube);
            backup = cube;
        } else {
            IDirect3DTexture9* flat = nullptr;
            hr = D3DXCreateTexture(device, surfaceWidth, surfaceHeight, 1, 0, format, D3DPOOL_SYSTEMMEM, &flat);
            backup = flat;
        }
    }
    if (SUCCEEDED(hr)) {
        hr = CopyLevels(texture, backup);
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
    }
    return hr;
}

HRESULT D3DTexture::RestoreContent()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    HRESULT hr = D3D_OK;
    // A texture released for the reset is rebuilt from the recorded size, usage, format and pool,
    // with a single mip level. One that still exists is kept, and just its content is written
    // again.
    if (texture == nullptr) {
        if ((kind & 2) != 0) {
            IDirect3DCubeTexture9* cube = nullptr;
            hr = D3DXCreateCubeTexture(device, surfaceWidth, 1, usage, format, pool, &cube);
            texture = cube;
        } else {
            IDirect3DTexture9* flat = nullptr;
            hr = D3DXCreateTexture(device, surfaceWidth, surfaceHeight, 1, usage, format, pool, &flat);
            texture = flat;
        }
    }
    if (SUCCEEDED(hr)) {
        // Without a backup the texture is filled with opaque black: alpha 0xFF, and 0 for red,
        // green and blue. ColorFill works on the `texture` member, so the rebuilt texture has to
        // be stored there first.
        hr = backup != nullptr ? CopyLevels(backup, texture) : ColorFill(nullptr, 0xFF000000);
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
    }
    return hr;
}

// Decodes an image file held in memory into level 0 of the existing texture, or of the first face
// of a cube. `rect` is the destination and null means the whole surface. Nothing is scaled, so the
// rectangle should have the picture's own size, as Placement produces it.
HRESULT D3DTexture::Load(const void* data, std::uint32_t size, const RECT* rect)
{
    if (D3D_Device() == nullptr || texture == nullptr) {
        return E_FAIL;
    }
    IDirect3DSurface9* surface = LevelZero(texture, 0);
    const HRESULT hr = D3DXLoadSurfaceFromFileInMemory(surface, nullptr, rect, data, size, nullptr, D3DX_FILTER_NONE,
                                                       0, nullptr);
    SafeRelease(surface);
    if (FAILED(hr)) {
        LogResult("D3DTexture::Load", hr);
    }
    return hr;
}

namespace {

// The file's picture placed at (dx, dy); false when the file is not a picture.
bool Placement(const ImageFileData& data, std::uint32_t size, std::int32_t dx, std::int32_t dy, RECT& rect,
               HRESULT& result)
{
    D3DXIMAGE_INFO info{};
    result = D3DXGetImageInfoFromFileInMemory(data.data(), size, &info);
    // Right and bottom are exclusive: a 64x32 picture at (10, 20) gives {10, 20, 74, 52}. For an
    // unreadable file the callers return before they use the rectangle.
    rect = {dx, dy, dx + static_cast<std::int32_t>(info.Width), dy + static_cast<std::int32_t>(info.Height)};
    return SUCCEEDED(result);
}

} // namespace

HRESULT D3DTexture::LoadImageAt(const char16_t* filePath, std::int32_t dx, std::int32_t dy)
{
    std::uint32_t size = 0;
    const ImageFileData data = ReadImageFile(filePath != nullptr ? filePath : u"", D3D_ImageCacheInUse(), &size);
    if (data.empty()) {
        return E_FAIL;
    }
    RECT rect;
    HRESULT hr;
    if (!Placement(data, size, dx, dy, rect, hr)) {
        return hr;
    }
    return Load(data.data(), size, &rect);
}

// Reads and measures the image now but leaves the texture's pixels alone; the bytes and their
// target rectangle wait in `queuedImages`. A file that can't be read or isn't a picture is refused
// here, so it doesn't enter the queue.
HRESULT D3DTexture::QueueImageAt(const char16_t* filePath, std::int32_t dx, std::int32_t dy)
{
    std::uint32_t size = 0;
    ImageFileData data = ReadImageFile(filePath != nullptr ? filePath : u"", D3D_ImageCacheInUse(), &size);
    if (data.empty()) {
        return E_FAIL;
    }
    RECT rect;
    HRESULT hr;
    if (!Placement(data, size, dx, dy, rect, hr)) {
        return hr;
    }
    // Taken after the file has been read, so slow disk work doesn't hold up other users of the
    // lock. The bytes are moved into the queue, which is why Placement has to look at `data`
    // beforehand.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    queuedImages.push_back(QueuedImage{std::move(data), static_cast<std::int32_t>(size), rect});
    return D3D_OK;
}

HRESULT D3DTexture::ColorFill(const RECT* rect, D3DCOLOR colour)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || texture == nullptr) {
        return E_FAIL;
    }
    RECT r{0, 0, static_cast<std::int32_t>(surfaceWidth), static_cast<std::int32_t>(surfaceHeight)};
    if (rect != nullptr) {
        r = *rect;
        // The rectangle is clipped to the surface: on a 256x128 texture, {-5, 10, 900, 40} becomes
        // {0, 10, 256, 40}. The caller's rectangle is copied first and stays unchanged.
        r.left = r.left < 1 ? 0 : r.left;
        r.top = r.top < 1 ? 0 : r.top;
        r.right = std::min(r.right, static_cast<std::int32_t>(surfaceWidth));
        r.bottom = std::min(r.bottom, static_cast<std::int32_t>(surfaceHeight));
    }
    HRESULT hr = D3D_OK;
    const std::uint32_t faces = texture->IsCube() ? 6 : 1;
    // A cube gets the same rectangle filled on all six faces; the first failure stops the loop and
    // is the result returned.
    for (std::uint32_t face = 0; face < faces && SUCCEEDED(hr); ++face) {
        IDirect3DSurface9* surface = LevelZero(texture, face);
        hr = device->ColorFill(surface, &r, colour);
        SafeRelease(surface);
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, DisplayName());
    }
    return hr;
}
