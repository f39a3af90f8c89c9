// Textured planes: screen-space pictures with their own vertex buffer, a texture from the
// registry or a pair of off-screen surfaces, a 2D placement applied on the CPU, blend factors,
// a sampler filter and an optional per-frame callback. Scene layers, the software cursor and
// full-screen pictures are planes.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/gfx/d3dx_math.h"

// Plane flags.
inline constexpr std::uint32_t kPlaneFromTexture = 0x1;
inline constexpr std::uint32_t kPlaneOwnsSurfaces = 0x2;
inline constexpr std::uint32_t kPlaneOwnsVertexBuffer = 0x4;
inline constexpr std::uint32_t kPlaneMoved = 0x10000;
inline constexpr std::uint32_t kPlaneRecoloured = 0x20000;
inline constexpr std::uint32_t kPlaneRefaded = 0x40000;
inline constexpr std::uint32_t kPlaneCallbackPending = 0x80000;
inline constexpr std::uint32_t kPlaneOverlay = 0x100000; // drawn by the frame after the top process
inline constexpr std::uint32_t kPlaneMadeTexture = 0x200000;
inline constexpr std::uint32_t kPlaneMirrored = 0x400000;
inline constexpr std::uint32_t kPlanePixelCentres = 0x800000;

class D3DPlane;
using D3DPlaneCallback = bool (*)(D3DPlane* plane, double delta, void* context);

class D3DPlane {
public:
    D3DPlane();
    D3DPlane(const D3DPlane&) = delete;
    D3DPlane& operator=(const D3DPlane&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    std::int32_t Release();

    HRESULT CreateVB(D3DPRIMITIVETYPE type, std::uint32_t ignored, std::uint32_t vertexFormat, const void* data,
                     std::uint32_t count, std::uint32_t usage, D3DPOOL pool);
    HRESULT ReleaseVB();
    HRESULT UpdateVB(bool full);
    HRESULT AddSecondTexCoords();
    HRESULT CreateSurfaces(std::uint32_t w, std::uint32_t h, D3DFORMAT format, D3DPOOL pool, const char16_t* forLog);
    HRESULT LoadSurface(const char16_t* path, D3DFORMAT format, D3DPOOL pool);
    HRESULT LoadTexture(const char16_t* path, std::uint32_t loadFlags, std::uint32_t usage, D3DFORMAT format,
                        D3DPOOL pool);
    HRESULT CreateTexture(std::uint32_t w, std::uint32_t h, std::uint32_t usage, D3DFORMAT format,
                          std::uint32_t ignored, bool takeSize);
    // An untextured quad of the size in one vertex colour, its corners on pixel edges (at -0.5 and
    // size - 0.5); it replaces the plane's picture and vertices.
    HRESULT CreateColourQuad(float w, float h, D3DCOLOR vertexColour);
    HRESULT Draw(bool applyBlend);
    HRESULT InvokeCallback(double delta);

    // The display name for log lines ("no name" when none).
    const char16_t* DisplayName() const;

    std::atomic<std::int32_t> refCount{1};
    std::uint32_t flags = 0;
    std::optional<std::u16string> name;
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* surfaceCopy = nullptr;
    PALETTEENTRY palette[256] = {};
    D3DPRIMITIVETYPE primitiveType = D3DPT_POINTLIST;
    std::uint32_t vertexStride = 0;
    std::uint32_t fvf = 0;
    std::vector<std::uint8_t> vertices;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    std::uint32_t vertexCount = 0;
    D3DTexture* texture = nullptr;
    D3DPOOL surfacePool = D3DPOOL_DEFAULT;
    D3DPlaneCallback callback = nullptr;
    void* callbackContext = nullptr;
    float bounds[4] = {0, 0, 0, 0};
    D3DXVECTOR3 position;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    D3DXVECTOR2 pivot;
    D3DXVECTOR2 scale{1.0f, 1.0f};
    float angle = 0;
    D3DCOLOR colour = 0xFFFFFFFF;
    D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE;
    D3DBLEND srcBlend = D3DBLEND_SRCALPHA;
    D3DBLEND destBlend = D3DBLEND_INVSRCALPHA;
    // How strongly a highlighted plane is lit (1 plain); the scene adds light above 1 on top.
    float highlightFactors[2] = {1.0f, 1.0f};

protected:
    virtual ~D3DPlane();

private:
    void ReleaseTexture();
    HRESULT BuildQuad(std::uint32_t w, std::uint32_t h, bool mirrored);
    void ReleaseSurfaces();
};

// Every live plane, in creation order (under the resource lock).
std::vector<D3DPlane*>& D3D_PlaneList();

HRESULT D3D_CreatePlaneFromFile(const char16_t* path, D3DPlane** holder, bool useTexture, std::uint32_t flags,
                                std::uint32_t ignored, D3DFORMAT format, D3DPOOL pool);
HRESULT D3D_CreatePlaneFromTexture(D3DTexture* texture, D3DPlane** out, const RECT* rect);
HRESULT D3D_SetName(D3DPlane* plane, const char16_t* name);

// The frame loop's share: every plane with a callback is marked, then the first marked plane
// is unmarked and called until none is marked, so callbacks may create and destroy planes.
void D3D_RunPlaneCallbacks(double delta);

// Reset sequence: default-pool surfaces of planes are dropped before and made again after.
void D3D_ReleasePlaneSurfaces();
HRESULT D3D_RestorePlaneSurfaces();
