// The rendering device with the state model, calls and numbers of Direct3D 9. It keeps every
// state (so that each can be read back), validates calls, does pixel work on the CPU where
// needed, and hands clears, draws and presents to its backend.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/backend.h"
#include "platform/gfx/d3d_caps.h"
#include "platform/gfx/d3d_results.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/resources.h"

// Declared in name only because the device just stores and passes pointers to it here; code that
// calls it needs direct3d.h.
class IDirect3D9Ex;

// Records a call when a trace is attached, and returns a failure the trace injects.
#define ROTHMEL_TRACE_CALL(...)                            \
    do {                                                   \
        if (trace_ != nullptr) {                           \
            const HRESULT injected_ = Trace(__VA_ARGS__);  \
            if (FAILED(injected_)) {                       \
                return injected_;                          \
            }                                              \
        }                                                  \
    } while (false)


// Lives by reference count. The traced calls consult the trace before anything else, so an
// injected failure leaves the device unchanged. Setters check their arguments, store into state_
// and raise its serial when the value differs, which lets a reader compare serials to learn
// whether anything moved. New setters for values in state_ must keep to this, or a change would go
// unnoticed.
class IDirect3DDevice9 : public rothmel::gfx::ref_counted_t {
public:
    // Takes a reference on d3d and ownership of the backend. The object has default state but no
    // back buffer until Initialise has succeeded, so it must not be handed out before.
    IDirect3DDevice9(IDirect3D9Ex* d3d, std::unique_ptr<rothmel::gfx::backend_t> backend, std::uint32_t adapter,
                     D3DDEVTYPE type, D3DWINDOW focusWindow, std::uint32_t behaviour);

    // Opens the backend and makes the back buffer; called once by the creator.
    HRESULT Initialise(const D3DPRESENT_PARAMETERS& params);

    // Device.
    HRESULT TestCooperativeLevel();
    // In bytes, limited to what 32 bits can hold.
    std::uint32_t GetAvailableTextureMem();
    // Does nothing and reports success, so callers that evict as a precaution carry on.
    HRESULT EvictManagedResources() { return D3D_OK; }
    // Adds a reference for the caller, as do GetBackBuffer and GetTexture.
    HRESULT GetDirect3D(IDirect3D9Ex** d3d);
    HRESULT GetDeviceCaps(D3DCAPS9* caps);
    HRESULT GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode);
    HRESULT SetDialogBoxMode(bool enable);
    HRESULT SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IDirect3DSurface9* image);
    // Accepted and ignored; the position is not passed to the backend.
    void SetCursorPosition(std::int32_t, std::int32_t, std::uint32_t) {}
    bool ShowCursor(bool show);
    // The parameters go both ways: on success they come back with defaults filled in, on failure
    // they are left as they were.
    HRESULT Reset(D3DPRESENT_PARAMETERS* params);
    // Fails between BeginScene and EndScene. The arguments are accepted for the interface's sake
    // and have no effect.
    HRESULT Present(const RECT* source, const RECT* dest, D3DWINDOW window, const void* dirtyRegion);
    // Swap chain 0 and index 0 are the one valid pair, whatever back buffer count was asked for.
    HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT ValidateDevice(std::uint32_t* passes);

    // Resources.
    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture, void** shared = nullptr);
    HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DCubeTexture9** texture, void** shared = nullptr);
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void** shared = nullptr);
    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void** shared = nullptr);
    HRESULT CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                               D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool lockable,
                               IDirect3DSurface9** surface, void** shared = nullptr);
    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality, bool discard,
                                      IDirect3DSurface9** surface, void** shared = nullptr);
    HRESULT CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void** shared = nullptr);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);

    // Pixel copies and fills.
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target,
                          const POINT* targetPoint);
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* target);
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* target);
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target,
                        const RECT* targetRect, D3DTEXTUREFILTERTYPE filter);
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour);

    // Render targets.
    HRESULT SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface);
    HRESULT GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    HRESULT Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR colour, float z,
                  std::uint32_t stencil);

    // Fixed-function state.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix);
    // Puts the given matrix to the left of the current one, so it takes effect first.
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport);
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT GetMaterial(D3DMATERIAL9* material);
    // Stores the light without switching it on; LightEnable does that, in either order.
    HRESULT SetLight(std::uint32_t index, const D3DLIGHT9* light);
    HRESULT GetLight(std::uint32_t index, D3DLIGHT9* light);
    // May come before SetLight: an unknown index receives a default light, and a later SetLight
    // replaces its values while keeping the enabled flag.
    HRESULT LightEnable(std::uint32_t index, bool enable);
    HRESULT GetLightEnable(std::uint32_t index, std::int32_t* enabled);
    HRESULT SetClipPlane(std::uint32_t index, const float* plane);
    HRESULT GetClipPlane(std::uint32_t index, float* plane);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value);
    // Keeps a reference to the texture while it is bound, so the caller may release its own.
    HRESULT SetTexture(std::uint32_t sampler, IDirect3DBaseTexture9* texture);
    HRESULT GetTexture(std::uint32_t sampler, IDirect3DBaseTexture9** texture);
    HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
    HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t* value);
    HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type, std::uint32_t value);
    HRESULT GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type, std::uint32_t* value);
    HRESULT SetScissorRect(const RECT* rect);
    HRESULT GetScissorRect(RECT* rect);
    HRESULT SetSoftwareVertexProcessing(bool software);
    // Returns the flag as last set; it starts false and a reset does not change it.
    bool GetSoftwareVertexProcessing() const { return softwareVertexProcessing_; }

    // Vertex input and drawing.
    HRESULT SetFVF(std::uint32_t fvf);
    HRESULT GetFVF(std::uint32_t* fvf);
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration);
    HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer, std::uint32_t offset,
                            std::uint32_t stride);
    HRESULT GetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9** buffer, std::uint32_t* offset,
                            std::uint32_t* stride);
    HRESULT SetStreamSourceFreq(std::uint32_t stream, std::uint32_t divider);
    HRESULT GetStreamSourceFreq(std::uint32_t stream, std::uint32_t* divider);
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices);
    HRESULT GetIndices(IDirect3DIndexBuffer9** indices);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertex, std::uint32_t minIndex,
                                 std::uint32_t numVertices, std::uint32_t startIndex, std::uint32_t primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount, const void* vertices,
                            std::uint32_t stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minIndex, std::uint32_t numVertices,
                                   std::uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, std::uint32_t stride);

    // Layer services (not part of the platform's interface).
    rothmel::gfx::backend_t& backend() { return *backend_; }
    const rothmel::gfx::device_state_t& state() const { return state_; }
    const D3DPRESENT_PARAMETERS& presentParameters() const { return params_; }
    // Brings a subresource's memory copy up to date (downloading it when the GPU holds it).
    void MakeCpuCurrent(rothmel::gfx::pixel_store_t& store, std::uint32_t sub, bool discard);
    // After the memory copy changed: the GPU copy is stale.
    void MarkCpuWritten(rothmel::gfx::pixel_store_t& store, std::uint32_t sub);
    // Track and Untrack keep the list of living resources that the destructor walks to cut their
    // link to the device. No reference is taken, so a tracked resource can still be destroyed by
    // its users.
    void Track(IDirect3DResource9* resource);
    void Untrack(IDirect3DResource9* resource);
    // The effect pass whose program draws replace the fixed function with, or null.
    void SetActivePass(const rothmel::gfx::effect_pass_t* pass) { activePass_ = pass; }
    // Borrowed, not owned: whoever sets a pass must clear it before the pass goes away. A
    // successful reset clears it too.
    const rothmel::gfx::effect_pass_t* activePass() const { return activePass_; }
    // The lock that guards live_, lent to callers that need to hold it across several steps.
    std::recursive_mutex& resourceLock() { return resourceLock_; }

protected:
    // Protected so that code outside cannot delete a device directly or place one on the stack;
    // its life ends through the reference count.
    ~IDirect3DDevice9() override;

    // Rebuilds surfaces and state after the backend has opened or been reset. It releases the
    // bindings first, so a failure leaves the device with nothing bound.
    HRESULT ResetDevice(const D3DPRESENT_PARAMETERS& params);

    // Behind ROTHMEL_TRACE_CALL. The macro returns an HRESULT from the enclosing method, so it
    // suits methods with that return type.
    HRESULT Trace(const char* name, std::initializer_list<std::uint64_t> args);
    HRESULT SubmitDraw(rothmel::gfx::draw_call_t& call);
    const std::vector<D3DVERTEXELEMENT9>* CurrentElements();
    void UnbindUserStreams(bool indices);
    HRESULT CheckStreams(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint64_t firstVertex,
                         std::uint64_t vertexCount);
    void ClearInMemory(const std::vector<RECT>& rects, std::uint32_t flags, D3DCOLOR colour, float z);
    // Replaces backBuffer_ and autoDepth_ from params_. The caller must release the bindings and
    // bind the new surfaces.
    HRESULT MakeBackBuffers();
    // Run by ResetDevice and by the destructor; it leaves the bound pointers released and raises
    // the serial.
    void ReleaseBindings();
    // To be called after a write to state_ that a draw could depend on, and not for writes of an
    // equal value.
    void Changed() { ++state_.serial; }

    // Holds a reference from the constructor to the end of the destructor.
    IDirect3D9Ex* d3d_;
    // Must be declared before trace_, whose initialiser in the constructor reads from it.
    std::unique_ptr<rothmel::gfx::backend_t> backend_;
    std::uint32_t adapter_;
    D3DDEVTYPE type_;
    // Stands in for the device window when Initialise is given none.
    D3DWINDOW focusWindow_;
    std::uint32_t behaviour_;
    // The parameters in force, with defaults filled in. Reset takes a missing window from here,
    // and the full-screen display mode is read from here.
    D3DPRESENT_PARAMETERS params_{};
    // Filled once by Initialise, before the backend is opened; GetDeviceCaps copies it out.
    D3DCAPS9 caps_{};

    // The state that draws use and getters read back. Its pointers to textures, streams, indices,
    // declaration and targets own references, so they must be released before being overwritten.
    rothmel::gfx::device_state_t state_;
    // The device's own reference, separate from the one in state_.renderTargets[0]. Binding
    // another target therefore does not destroy the back buffer, and Present still finds it.
    IDirect3DSurface9* backBuffer_ = nullptr;
    // Null unless the parameters ask for an automatic depth buffer; otherwise owned in the same
    // way as backBuffer_.
    IDirect3DSurface9* autoDepth_ = nullptr;
    // True between BeginScene and EndScene; a successful reset sets it back to false.
    bool inScene_ = false;
    bool softwareVertexProcessing_ = false;
    // Remembers the last ShowCursor argument so that the next call can return it.
    bool cursorVisible_ = false;
    const rothmel::gfx::effect_pass_t* activePass_ = nullptr;
    // Null when the backend offers no trace, in which case the macro costs one test per call.
    rothmel::gfx::call_trace_t* trace_ = nullptr;
    std::uint32_t elementsFvf_ = 0;
    std::vector<D3DVERTEXELEMENT9> fvfElements_;

    // Recursive, so a thread that already holds it through resourceLock() can still reach Track
    // and Untrack without blocking itself.
    std::recursive_mutex resourceLock_;
    // Each living resource at most once, by plain pointer, so tracking one twice has no effect.
    std::set<IDirect3DResource9*> live_;
};

// Adds the extended calls on top of the base device and has no data of its own. They are thin
// wrappers, so the checks and state changes of the base methods apply to them as well.
class IDirect3DDevice9Ex final : public IDirect3DDevice9 {
public:
    using IDirect3DDevice9::IDirect3DDevice9;

    // A null mode is refused for full screen and accepted for a window.
    HRESULT ResetEx(D3DPRESENT_PARAMETERS* params, D3DDISPLAYMODEEX* fullscreenMode);
    HRESULT PresentEx(const RECT* source, const RECT* dest, D3DWINDOW window, const void* dirtyRegion,
                      std::uint32_t flags);
    HRESULT CheckDeviceState(D3DWINDOW window);
    // The mode is written only on success; rotation is left untouched.
    HRESULT GetDisplayModeEx(std::uint32_t swapChain, D3DDISPLAYMODEEX* mode, void* rotation);
};
