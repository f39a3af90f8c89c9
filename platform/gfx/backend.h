// What a device backend does for the device: open and present onto a window, keep GPU copies
// of resources, clear, draw. The device keeps all state and does everything it can on the CPU;
// a backend without a GPU (the recording one) leaves the CPU copies as the only ones.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3d_caps.h"
#include "platform/gfx/d3d_results.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/pixel_store.h"
#include "platform/gfx/resources.h"

namespace rothmel::gfx {

struct effect_pass_t;

// One call as the recording backend's trace keeps it.
struct recorded_call_t {
    std::string name;
    std::vector<std::uint64_t> args;
};

class call_trace_t {
public:
    virtual ~call_trace_t() = default;
    // Keeps the call; a failure result is returned by the call instead of doing it (tests
    // make device calls fail this way).
    virtual HRESULT Record(const char* name, std::initializer_list<std::uint64_t> args) = 0;
};

// One draw as the device hands it on. For the *UP calls the vertex (and index) bytes come
// with the call; otherwise the bound streams and index buffer hold them.
struct draw_call_t {
    D3DPRIMITIVETYPE primitive = D3DPT_TRIANGLELIST;
    std::uint32_t primitiveCount = 0;
    std::uint32_t vertexCount = 0;    // vertices read (non-indexed) or the index count (indexed)
    bool indexed = false;
    std::uint32_t startVertex = 0;    // first vertex (non-indexed) or base vertex (indexed)
    std::uint32_t startIndex = 0;
    std::uint32_t minIndex = 0;
    std::uint32_t numVertices = 0;    // vertex range the indices refer to
    const void* userVertices = nullptr;
    std::uint32_t userStride = 0;
    const void* userIndices = nullptr;
    D3DFORMAT userIndexFormat = D3DFMT_INDEX16;
    const effect_pass_t* pass = nullptr; // the effect pass drawing, or null for fixed function
    const std::vector<D3DVERTEXELEMENT9>* elements = nullptr; // the vertex layout (from FVF or declaration)
    bool pretransformed = false;         // positions are screen positions (XYZRHW)
};

struct adapter_info_t {
    std::string driver;
    std::string description;
    std::int64_t driverVersion = 0;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::uint64_t textureMemory = 0;
};

class backend_t {
public:
    virtual ~backend_t() = default;

    virtual const char* name() const = 0;
    virtual bool HasGpu() const = 0;
    // The trace the device reports its calls to, if the backend keeps one.
    virtual call_trace_t* Trace() { return nullptr; }

    // Opens onto the window of the present parameters (null: one of its own); a zero back
    // buffer size becomes the window's.
    virtual HRESULT Open(D3DPRESENT_PARAMETERS& params) = 0;
    // New present parameters (size, window mode, interval).
    virtual HRESULT Reset(const D3DPRESENT_PARAMETERS& params) = 0;
    virtual HRESULT Present(IDirect3DSurface9& backBuffer) = 0;
    // The back buffer and the automatic depth buffer (if any), made at open and at every reset;
    // a backend may keep them in the window's own buffers.
    virtual void BackBuffersMade(IDirect3DSurface9& backBuffer, IDirect3DSurface9* autoDepth);
    virtual HRESULT TestCooperativeLevel() { return D3D_OK; }
    virtual void FillCaps(D3DCAPS9& caps) const = 0;
    virtual adapter_info_t AdapterInfo() const = 0;
    virtual D3DDISPLAYMODE DesktopMode() const = 0;
    virtual std::vector<D3DDISPLAYMODE> DisplayModes() const = 0;
    virtual bool SupportsFormat(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type) const = 0;
    virtual void SetCursor(const std::vector<std::uint32_t>& argb, std::uint32_t width, std::uint32_t height,
                           std::uint32_t hotX, std::uint32_t hotY);
    virtual void ShowCursor(bool show);

    // Pixels. A backend without a GPU never has a GPU copy: these are not called then.
    // Brings the GPU copy of one subresource into its memory copy.
    virtual bool Download(pixel_store_t& store, std::uint32_t sub) = 0;
    // Fills a rectangle on the GPU copy; false lets the device fill the memory copy instead.
    virtual bool Fill(pixel_store_t& store, std::uint32_t sub, const RECT& rect, D3DCOLOR colour) = 0;
    // Copies between GPU copies (scaling with the filter); false lets the device copy in memory.
    virtual bool Copy(pixel_store_t& source, std::uint32_t sourceSub, const RECT& sourceRect,
                      pixel_store_t& target, std::uint32_t targetSub, const RECT& targetRect,
                      D3DTEXTUREFILTERTYPE filter) = 0;
    // Drops the GPU objects of a resource (from any thread; a backend may defer the work).
    virtual void ReleaseNative(std::unique_ptr<native_object_t> native) = 0;

    // Drawing. `rects` are already limited to the viewport (and scissor).
    virtual HRESULT Clear(const device_state_t& state, const std::vector<RECT>& rects, std::uint32_t flags,
                          D3DCOLOR colour, float z, std::uint32_t stencil) = 0;
    virtual HRESULT Draw(const device_state_t& state, const draw_call_t& call) = 0;

    // Effect passes: made when an effect is created, used by draws inside the pass.
    virtual HRESULT PreparePass(effect_pass_t& pass, std::string& errors) = 0;
    virtual void CommitPass(effect_pass_t& pass) = 0;
};

// Capabilities both backends share: a hardware device with shader model 3, eight lights,
// eight texture stages, no power-of-two limits.
void FillStandardCaps(D3DCAPS9& caps);
// Formats both backends support for textures, render targets, depth buffers and surfaces.
bool StandardFormatSupport(D3DFORMAT format, std::uint32_t usage, D3DRESOURCETYPE type);

} // namespace rothmel::gfx
