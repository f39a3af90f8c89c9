// Shader effects loaded from effect files, at most one of them active (between Begin and End)
// at a time, and device surfaces (render targets, depth buffers, off-screen surfaces). Both
// live in global sets that resets and the application's end walk.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_effect.h"

class D3DShader {
public:
    D3DShader();
    D3DShader(const D3DShader&) = delete;
    D3DShader& operator=(const D3DShader&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    std::int32_t Release();

    HRESULT Load(const char16_t* path);
    HRESULT Begin();
    HRESULT End();
    const char16_t* DisplayName() const;

    std::atomic<std::int32_t> refCount{1};
    std::optional<std::u16string> path;
    std::optional<std::u16string> name;
    ID3DXEffect* effect = nullptr;

private:
    ~D3DShader();
};

std::vector<D3DShader*>& D3D_ShaderSet();
// The shader whose effect is between Begin and End, or null.
D3DShader* D3D_ActiveShader();

HRESULT D3D_CreateShader(D3DShader** out, const char16_t* path);
D3DShader* D3D_FindShader(const char16_t* path);

class D3DSurface {
public:
    D3DSurface();
    D3DSurface(const D3DSurface&) = delete;
    D3DSurface& operator=(const D3DSurface&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    std::int32_t Release();

    // Make the device surface and record what a reset needs to make it again.
    HRESULT CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                               D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool lockable);
    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool discard);
    HRESULT CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format, D3DPOOL pool);
    // After a reset: the default-pool surface made again by its kind (content is not kept).
    HRESULT Recreate();

    std::atomic<std::int32_t> refCount{1};
    std::optional<std::u16string> name;
    IDirect3DSurface9* surface = nullptr;
    D3DSURFACE_DESC desc{};
    std::int32_t lockable = -1; // -1: not a render target
    std::int32_t discard = -1;  // -1: not a depth-stencil surface

private:
    ~D3DSurface();
    HRESULT Record(HRESULT result);
};

std::vector<D3DSurface*>& D3D_SurfaceSet();
