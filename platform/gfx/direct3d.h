// The device factory object: adapter queries, format and capability checks, device creation.
// Which backend devices get is a process-wide choice (OpenGL unless a test picks another).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx/backend.h"
#include "platform/gfx/d3d_caps.h"
#include "platform/gfx/d3d_results.h"
#include "platform/gfx/d3d_types.h"
#include "platform/gfx/ref_counted.h"

class IDirect3DDevice9;
class IDirect3DDevice9Ex;

namespace rothmel::gfx {

using backend_factory_t = std::function<std::unique_ptr<backend_t>()>;

// Replaces the backend factory; an empty function restores the OpenGL backend.
void SetBackendFactory(backend_factory_t factory);
std::unique_ptr<backend_t> MakeBackend();

} // namespace rothmel::gfx

class IDirect3D9Ex final : public rothmel::gfx::ref_counted_t {
public:
    IDirect3D9Ex();

    std::uint32_t GetAdapterCount() const { return 1; }
    HRESULT GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags, D3DADAPTER_IDENTIFIER9* identifier);
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t mode, D3DDISPLAYMODE* out);
    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode);
    HRESULT CheckDeviceType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, bool windowed);
    HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, std::uint32_t usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT format);
    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT format, bool windowed,
                                       D3DMULTISAMPLE_TYPE multiSample, std::uint32_t* qualityLevels);
    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat);
    HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps);
    HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, D3DWINDOW focusWindow, std::uint32_t behaviour,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);
    HRESULT CreateDeviceEx(std::uint32_t adapter, D3DDEVTYPE type, D3DWINDOW focusWindow, std::uint32_t behaviour,
                           D3DPRESENT_PARAMETERS* params, D3DDISPLAYMODEEX* fullscreenMode,
                           IDirect3DDevice9Ex** device);

private:
    ~IDirect3D9Ex() override = default;

    bool ValidAdapter(std::uint32_t adapter, D3DDEVTYPE type) const;

    // Answers queries before any device exists.
    std::unique_ptr<rothmel::gfx::backend_t> probe_;
};

HRESULT Direct3DCreate9Ex(std::uint32_t sdkVersion, IDirect3D9Ex** d3d);

// Arguments of the creation through the 9-on-12 layer.
struct D3D9ON12_ARGS {
    std::int32_t Enable9On12;
    void* pD3D12Device;
    void* ppD3D12Queues[2];
    std::uint32_t NumQueues;
    std::uint32_t NodeMask;
};

// The entry points the program looks up in the device library. The 9-on-12 layer has no
// counterpart here, so that entry is absent; tests supply tables of their own.
struct d3d9_module_t {
    HRESULT (*Direct3DCreate9Ex)(std::uint32_t sdkVersion, IDirect3D9Ex** d3d);
    HRESULT (*Direct3DCreate9On12Ex)(std::uint32_t sdkVersion, D3D9ON12_ARGS* args, std::uint32_t argCount,
                                     IDirect3D9Ex** d3d);
};

const d3d9_module_t& SystemD3D9Module();
