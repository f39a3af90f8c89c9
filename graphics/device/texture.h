// Textures of the program: reference-counted wrappers of one device texture (2D or cube) with
// their sizes, creation parameters, display name and a system-memory backup that carries the
// content across device resets. Textures read from files are shared by path through the
// registry (load-or-get); blank ones (targets, atlases) are not registered.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device/image_cache.h"
#include "platform/gfx/d3dx_tex.h"

// An image read ahead for pasting into a texture later.
struct QueuedImage {
    ImageFileData data;
    std::int32_t size = 0;
    RECT rect{};
};

class D3DTexture {
public:
    D3DTexture();
    D3DTexture(const D3DTexture&) = delete;
    D3DTexture& operator=(const D3DTexture&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last destroys the texture. Returns the references left.
    std::int32_t Release();

    HRESULT Create(std::uint32_t width, std::uint32_t height, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT CreateFromFileInMemory(const void* data, std::uint32_t size, std::uint32_t usage, D3DFORMAT format,
                                   D3DPOOL pool, const char16_t* path, std::uint32_t mipLevels);
    HRESULT CreateCubeTex(const void* data, std::uint32_t size);
    // Stores the path and registers the texture under its key; false when the copy fails.
    bool SetPath(const char16_t* path);
    void RemoveFromRegistry();
    HRESULT SaveContent();
    HRESULT RestoreContent();
    HRESULT Load(const void* data, std::uint32_t size, const RECT* rect);
    HRESULT LoadImageAt(const char16_t* path, std::int32_t dx, std::int32_t dy);
    HRESULT QueueImageAt(const char16_t* path, std::int32_t dx, std::int32_t dy);
    HRESULT ColorFill(const RECT* rect, D3DCOLOR colour);

    IDirect3DTexture9* Texture2D() const;
    IDirect3DCubeTexture9* CubeTexture() const;
    // The display name for log lines ("no name" when none).
    const char16_t* DisplayName() const;

    std::atomic<std::int32_t> refCount{1};
    std::uint32_t kind = 0; // bit 0: blank (made by Create), bit 1: cube
    std::optional<std::u16string> path;
    std::optional<std::u16string> name;
    std::u16string key;
    IDirect3DBaseTexture9* texture = nullptr;
    IDirect3DBaseTexture9* backup = nullptr;
    std::uint32_t usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    std::uint32_t filter = 0;
    std::vector<QueuedImage> queuedImages;
    std::uint32_t surfaceWidth = 0;
    std::uint32_t surfaceHeight = 0;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t sourceWidth = 0;
    std::uint32_t sourceHeight = 0;

private:
    ~D3DTexture();
    HRESULT CopyLevels(IDirect3DBaseTexture9* from, IDirect3DBaseTexture9* to);
};

// Globals of the texture layer.
extern std::int32_t D3D_TextureMipLevels;    // mip levels of textures loaded from files (1)
extern std::int32_t D3D_TextureSizeDivisor;  // file textures are made at size / divisor (1)

// Every live texture, for resets and the application's end (under the resource lock).
std::vector<D3DTexture*>& D3D_TextureSet();
// Textures registered under a key, in registration order.
std::vector<D3DTexture*> D3D_RegisteredTextures(const std::u16string& key);
void D3D_ClearTextureRegistry();

inline constexpr std::uint32_t kTextureNoShare = 0x1;

// A texture read from an image file, shared by path unless kTextureNoShare is given. A new one
// gets `D3D_TextureMipLevels` mip levels, or the count given (a shared one keeps its own).
HRESULT D3D_LoadTexture(D3DTexture** out, const char16_t* path, std::uint32_t options, std::uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool);
HRESULT D3D_LoadTexture(D3DTexture** out, const char16_t* path, std::uint32_t options, std::uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, std::uint32_t mipLevels);
HRESULT D3D_LoadCubeTexture(D3DTexture** out, const char16_t* path);
D3DTexture* D3D_FindTexture(const char16_t* path, std::uint32_t options, D3DFORMAT format);
D3DTexture* D3D_FindTextureByName(const char16_t* name);
HRESULT D3D_CreateTexture(D3DTexture** out, std::uint32_t width, std::uint32_t height, std::uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool);
HRESULT D3D_CreateTextureFromMemory(const void* data, std::uint32_t size, D3DTexture** out, D3DFORMAT format);
void ReleaseTextureRef(D3DTexture*& slot);
HRESULT D3D_SetName(D3DTexture* texture, const char16_t* name);

// The file name part of a path (after the last '\' or '/').
const char16_t* PathFindFileNameW(const char16_t* path);

// A float rectangle: left, top, right, bottom.
struct D3DRECTF {
    float left;
    float top;
    float right;
    float bottom;
};

// A vertex in screen pixels with a colour and texture coordinates.
struct D3DScreenVertex {
    static constexpr std::uint32_t kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// The corners of the texture's quad as D3D_DrawTexture draws it, in strip order: the destination
// in pixels (its left and top edges on pixel edges), the source in pixels of the texture's image
// (null: all of it), turned by the angle about the destination's centre.
std::array<D3DScreenVertex, 4> D3D_TextureQuad(const D3DTexture* texture, const D3DRECTF& destination,
                                               const D3DRECTF* source, D3DCOLOR colour, float angle);
HRESULT D3D_DrawTexture(D3DTexture* texture, const D3DRECTF& destination, const D3DRECTF* source, D3DCOLOR colour,
                        float angle);
HRESULT D3D_DrawTextureRect(D3DTexture* texture, const RECT& destination, const RECT* source, D3DCOLOR colour,
                            float angle);
HRESULT D3D_DrawTextureVertices(D3DTexture* texture, std::uint32_t fvf, const void* vertices, std::uint32_t stride);

// Shared references that release through the registry's rules.
namespace smart_ptr {
struct releaser_t {
    void operator()(D3DTexture* texture) const
    {
        if (texture != nullptr) {
            texture->Release();
        }
    }
};
} // namespace smart_ptr
