// Device life cycle and the fixed-function state calls.
#include "platform/gfx/device.h"

#include <cmath>
#include <cstring>

#include "platform/gfx/direct3d.h"
#include "platform/gfx/pixel_codec.h"

using namespace rothmel::gfx;

namespace {

// Highest index SetLight and LightEnable accept. Lights live in a map keyed by index, so a high
// index costs one entry and not an array of that size.
constexpr std::uint32_t kMaxLightIndex = 0x7FFFFFFF;

// Stage states are stored at state_.stage[stage][type] with the type itself as index, so this
// check also keeps the index within the ranges meant for it. The accepted numbers have gaps: with
// Direct3D 9's values, 1 to 11, 22 to 24, 26 to 28 and 32 pass, while 0, 12 or 25 are refused.
bool ValidStageState(std::uint32_t type)
{
    return (type >= D3DTSS_COLOROP && type <= D3DTSS_TEXCOORDINDEX) ||
           (type >= D3DTSS_BUMPENVLSCALE && type <= D3DTSS_TEXTURETRANSFORMFLAGS) ||
           (type >= D3DTSS_COLORARG0 && type <= D3DTSS_RESULTARG) || type == D3DTSS_CONSTANT;
}

// Guards the array indexing in SetTransform and GetTransform. The upper end for world matrices is
// exclusive: D3DTS_WORLD + kWorldMatrixCount - 1 is the last one accepted, which matches the last
// element of state_.world.
bool ValidTransform(std::uint32_t type)
{
    return type == D3DTS_VIEW || type == D3DTS_PROJECTION || (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) ||
           (type >= D3DTS_WORLD && type < D3DTS_WORLD + kWorldMatrixCount);
}

// Returns a times b, rows of a against columns of b. The order matters: with Direct3D's row
// vectors the result applies a first and b second.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i][k] * b.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

// The light that LightEnable stores for an index SetLight has not filled: white, directional,
// shining along positive z. The braces zero the other members, so ambient, specular and range are
// 0.
D3DLIGHT9 DefaultLight()
{
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// Replaces a zero back buffer count and an unknown format. Values already set are kept, so running
// it again on the same parameters changes nothing, which Initialise and Reset rely on because
// ResetDevice runs it once more. The size is not filled in here; MakeBackBuffers refuses a zero
// width or height.
void FillDefaults(D3DPRESENT_PARAMETERS& params)
{
    if (params.BackBufferCount == 0) {
        params.BackBufferCount = 1;
    }
    if (params.BackBufferFormat == D3DFMT_UNKNOWN) {
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
}

} // namespace

// The initialisers run in the order the members are declared, so backend_ already holds the
// backend when trace_ asks it for the trace. The backend must therefore not be null.
IDirect3DDevice9::IDirect3DDevice9(IDirect3D9Ex* d3d, std::unique_ptr<backend_t> backend, std::uint32_t adapter,
                                   D3DDEVTYPE type, D3DWINDOW focusWindow, std::uint32_t behaviour)
    : d3d_(d3d), backend_(std::move(backend)), adapter_(adapter), type_(type), focusWindow_(focusWindow),
      behaviour_(behaviour), trace_(backend_->Trace())
{
    // This reference keeps the Direct3D object alive as long as the device; the destructor gives
    // it back.
    d3d_->AddRef();
    ResetStateValues(state_, false);
}

// Tears down in dependency order: bindings and the device's own surfaces first, then the link to
// resources still alive, then the backend, and the Direct3D object after it.
IDirect3DDevice9::~IDirect3DDevice9()
{
    ReleaseBindings();
    SafeRelease(backBuffer_);
    SafeRelease(autoDepth_);
    // Resources that outlive the device are told so through Orphan. The set is swapped out under
    // the lock and walked afterwards, so an Untrack call made during the walk edits the emptied
    // live_ and cannot invalidate this loop's iterator.
    std::set<IDirect3DResource9*> orphans;
    {
        std::lock_guard guard(resourceLock_);
        orphans.swap(live_);
    }
    for (IDirect3DResource9* resource : orphans) {
        resource->Orphan();
    }
    // Reset by hand, since leaving it to member destruction would end the backend only after the
    // Direct3D object had been released below.
    backend_.reset();
    d3d_->Release();
    // The pixel memory kept for reuse goes with the device.
    ReleaseRecycledPixelMemory();
}

HRESULT IDirect3DDevice9::Initialise(const D3DPRESENT_PARAMETERS& params)
{
    params_ = params;
    // Without a device window the focus window given to the constructor is used, so the backend
    // sees the same choice that later resets inherit.
    if (params_.hDeviceWindow == nullptr) {
        params_.hDeviceWindow = focusWindow_;
    }
    FillDefaults(params_);
    backend_->FillCaps(caps_);
    // Written after FillCaps so that the device's own type and adapter number win over whatever
    // the backend put there.
    caps_.DeviceType = type_;
    caps_.AdapterOrdinal = adapter_;
    // The back buffers are made only once the backend is open; a failure here returns before
    // ResetDevice touches anything.
    const HRESULT hr = backend_->Open(params_);
    if (FAILED(hr)) {
        return hr;
    }
    // Passes params_ to a method that assigns it to params_ again; the self-assignment leaves the
    // values as they are.
    return ResetDevice(params_);
}

// Makes the back buffer and, when asked for, a depth surface of the same size and multisampling,
// both from params_. The old surfaces are dropped first, so the method can run once per reset.
// ResetDevice binds the results; nothing is bound here.
HRESULT IDirect3DDevice9::MakeBackBuffers()
{
    SafeRelease(backBuffer_);
    SafeRelease(autoDepth_);
    if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
        return D3DERR_INVALIDCALL;
    }
    backBuffer_ = new IDirect3DSurface9(this, params_.BackBufferFormat, params_.BackBufferWidth,
                                        params_.BackBufferHeight, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                                        params_.MultiSampleType, params_.MultiSampleQuality);
    if (params_.EnableAutoDepthStencil != 0) {
        // On this failure the new back buffer stays with the device and is released by the next
        // call or by the destructor, while autoDepth_ remains null.
        if (!IsDepthFormat(params_.AutoDepthStencilFormat)) {
            return D3DERR_INVALIDCALL;
        }
        autoDepth_ = new IDirect3DSurface9(this, params_.AutoDepthStencilFormat, params_.BackBufferWidth,
                                           params_.BackBufferHeight, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL,
                                           params_.MultiSampleType, params_.MultiSampleQuality);
    }
    return D3D_OK;
}

// Gives back the references that the bound textures, streams, indices, declaration and targets
// hold in state_. The device's own references to backBuffer_ and autoDepth_ are separate and stay.
void IDirect3DDevice9::ReleaseBindings()
{
    for (IDirect3DBaseTexture9*& texture : state_.textures) {
        SafeRelease(texture);
    }
    for (stream_source_t& stream : state_.streams) {
        SafeRelease(stream.buffer);
        // Clears the rest of the slot too, so no setting of the released buffer carries over to
        // the next one.
        stream = stream_source_t{};
    }
    SafeRelease(state_.indices);
    SafeRelease(state_.declaration);
    for (IDirect3DSurface9*& target : state_.renderTargets) {
        SafeRelease(target);
    }
    SafeRelease(state_.depthStencil);
    Changed();
}

// Shared by Initialise and Reset: drops all bindings, remakes the back buffers, restores default
// state and binds the new surfaces. The backend must already have accepted the parameters.
HRESULT IDirect3DDevice9::ResetDevice(const D3DPRESENT_PARAMETERS& params)
{
    params_ = params;
    FillDefaults(params_);
    // Has to come before the state is reset: the bound pointers in state_ are the record of which
    // references to give back.
    ReleaseBindings();
    HRESULT hr = MakeBackBuffers();
    if (FAILED(hr)) {
        return hr;
    }
    // The backend learns of the new surfaces before anything is bound or drawn to them. The depth
    // surface goes by pointer because it is null when no automatic depth buffer was requested.
    backend_->BackBuffersMade(*backBuffer_, autoDepth_);
    // The second argument tells the defaults whether an automatic depth buffer exists. The
    // targets, viewport and scissor are set after this call so that the defaults cannot overwrite
    // them.
    ResetStateValues(state_, params_.EnableAutoDepthStencil != 0);
    // The binding takes a reference of its own beside the one in backBuffer_, since
    // ReleaseBindings and MakeBackBuffers each release one. Without it the surface would be
    // released once too often.
    backBuffer_->AddRef();
    state_.renderTargets[0] = backBuffer_;
    if (autoDepth_ != nullptr) {
        autoDepth_->AddRef();
        state_.depthStencil = autoDepth_;
    }
    // Viewport and scissor cover the whole back buffer. For 1280 by 720 the viewport is x 0, y 0,
    // width 1280, height 720, depth 0 to 1, and the scissor is left 0, top 0, right 1280, bottom
    // 720.
    state_.viewport = {0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
    state_.scissor = {0, 0, static_cast<std::int32_t>(params_.BackBufferWidth),
                      static_cast<std::int32_t>(params_.BackBufferHeight)};
    // A reset in the middle of a scene ends that scene, so the next BeginScene succeeds and
    // Present is not refused.
    inScene_ = false;
    // The pass is a borrowed pointer; clearing it sends later draws back to the fixed function
    // until SetActivePass is called again.
    activePass_ = nullptr;
    Changed();
    return D3D_OK;
}

// Reached mostly through ROTHMEL_TRACE_CALL, which tests trace_ first so that the arguments are
// not even built without a trace. The result is D3D_OK or the failure the trace wants the caller
// to see.
HRESULT IDirect3DDevice9::Trace(const char* name, std::initializer_list<std::uint64_t> args)
{
    return trace_ != nullptr ? trace_->Record(name, args) : D3D_OK;
}

// live_ holds plain pointers without references, so a resource must call Untrack before its memory
// goes.
void IDirect3DDevice9::Track(IDirect3DResource9* resource)
{
    std::lock_guard guard(resourceLock_);
    live_.insert(resource);
}

void IDirect3DDevice9::Untrack(IDirect3DResource9* resource)
{
    std::lock_guard guard(resourceLock_);
    live_.erase(resource);
}

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    ROTHMEL_TRACE_CALL("TestCooperativeLevel", {});
    return backend_->TestCooperativeLevel();
}

std::uint32_t IDirect3DDevice9::GetAvailableTextureMem()
{
    const std::uint64_t bytes = backend_->AdapterInfo().textureMemory;
    // Clamps before narrowing to 32 bits. An adapter with 8 GiB would otherwise report 0, since
    // 0x200000000 has no low bits set; with the clamp it reports 0xFFF00000, which is 4095 MiB.
    // Smaller amounts pass unchanged.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFF00000u));
}

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9Ex** d3d)
{
    if (d3d == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The reference belongs to the caller, who has to release it.
    d3d_->AddRef();
    *d3d = d3d_;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps)
{
    if (caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *caps = caps_;
    return D3D_OK;
}

// There is one swap chain, number 0. In a window the desktop's mode is what is shown, so the
// adapter is asked; in full screen the mode is the one in the presentation parameters.
HRESULT IDirect3DDevice9::GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode)
{
    if (mode == nullptr || swapChain != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (params_.Windowed != 0) {
        return d3d_->GetAdapterDisplayMode(adapter_, mode);
    }
    *mode = {params_.BackBufferWidth, params_.BackBufferHeight, params_.FullScreen_RefreshRateInHz,
             params_.BackBufferFormat};
    return D3D_OK;
}

// Dialogs are ordinary windows above ours on every backend, so the mode changes nothing to draw;
// the call is still traced so that callers can be checked.
HRESULT IDirect3DDevice9::SetDialogBoxMode(bool enable)
{
    ROTHMEL_TRACE_CALL("SetDialogBoxMode", {enable ? 1u : 0u});
    return D3D_OK;
}

// Hands the backend a 32-bit ARGB copy of the image, so the surface need not be kept afterwards.
// The hot spot must lie inside the image: for a width of 32, 31 is accepted and 32 is not. An
// image without pixels fails the same test.
HRESULT IDirect3DDevice9::SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IDirect3DSurface9* image)
{
    if (image == nullptr || hotX >= image->width() || hotY >= image->height()) {
        return D3DERR_INVALIDCALL;
    }
    D3DLOCKED_RECT locked;
    HRESULT hr = image->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<rgba_t> pixels;
    const bool ok = DecodePixels(image->format(), locked.pBits, static_cast<std::uint32_t>(locked.Pitch),
                                 image->width(), image->height(), pixels);
    // Unlocked before the decoding result is looked at, so an undecodable format does not leave
    // the surface locked.
    image->UnlockRect();
    if (!ok) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<std::uint32_t> argb(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The decoder gives separate channels; the backend takes them packed in one number per
        // pixel.
        argb[i] = RgbaToColor(pixels[i]);
    }
    backend_->SetCursor(argb, image->width(), image->height(), hotX, hotY);
    return D3D_OK;
}

// Returns the earlier visibility, which is false until the first call. It skips the trace macro,
// whose injected failure code would be turned into true by the bool return type.
bool IDirect3DDevice9::ShowCursor(bool show)
{
    const bool previous = cursorVisible_;
    cursorVisible_ = show;
    backend_->ShowCursor(show);
    return previous;
}

// Works on a copy, so the caller's structure changes only when the whole reset succeeds. If the
// backend refuses, the bindings, state and params_ are still the old ones; ResetDevice drops them
// only after the backend agreed.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params)
{
    ROTHMEL_TRACE_CALL("Reset", {});
    if (params == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS next = *params;
    if (next.hDeviceWindow == nullptr) {
        // A missing window means the current one is kept, which need not be the focus window.
        next.hDeviceWindow = params_.hDeviceWindow;
    }
    // Filled in before the backend is asked, so that it judges the same count and format
    // ResetDevice will use.
    FillDefaults(next);
    HRESULT hr = backend_->Reset(next);
    if (FAILED(hr)) {
        return hr;
    }
    hr = ResetDevice(next);
    if (SUCCEEDED(hr)) {
        *params = params_;
    }
    return hr;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, D3DWINDOW, const void*)
{
    ROTHMEL_TRACE_CALL("Present", {});
    // A scene must be closed by EndScene first. The rectangles, window and dirty region are
    // ignored: the whole back buffer is presented.
    if (inScene_) {
        return D3DERR_INVALIDCALL;
    }
    return backend_->Present(*backBuffer_);
}

HRESULT IDirect3DDevice9::GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, D3DBACKBUFFER_TYPE,
                                        IDirect3DSurface9** surface)
{
    // Besides the usual argument checks this covers a device whose back buffer could not be made.
    if (surface == nullptr || swapChain != 0 || index != 0 || backBuffer_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    ROTHMEL_TRACE_CALL("BeginScene", {});
    // Scenes do not nest: a second BeginScene without EndScene fails and leaves the first one
    // open. EndScene mirrors this, and Present relies on the flag.
    if (inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    ROTHMEL_TRACE_CALL("EndScene", {});
    if (!inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = false;
    return D3D_OK;
}

// Looks at no state: one pass is reported for whatever is set, and a null pointer is accepted.
HRESULT IDirect3DDevice9::ValidateDevice(std::uint32_t* passes)
{
    if (passes != nullptr) {
        *passes = 1;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    ROTHMEL_TRACE_CALL("SetTransform", {type});
    if (matrix == nullptr || !ValidTransform(type)) {
        return D3DERR_INVALIDCALL;
    }
    D3DMATRIX* slot;
    // The check above has limited the type to four groups. World is tested before the final branch
    // because its numbers lie above the texture ones. D3DTS_WORLD + 3 picks world[3], and
    // D3DTS_TEXTURE2 picks textureTransform[2].
    if (type == D3DTS_VIEW) {
        slot = &state_.view;
    } else if (type == D3DTS_PROJECTION) {
        slot = &state_.projection;
    } else if (type >= D3DTS_WORLD) {
        slot = &state_.world[type - D3DTS_WORLD];
    } else {
        slot = &state_.textureTransform[type - D3DTS_TEXTURE0];
    }
    // Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs one extra change
    // but loses none. Setting an equal matrix leaves both counters alone.
    if (std::memcmp(slot, matrix, sizeof(D3DMATRIX)) != 0) {
        *slot = *matrix;
        Changed();
        // Counted apart from the serial, so that a reader can tell a new matrix from any other
        // state change.
        ++state_.transformChanges;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix)
{
    ROTHMEL_TRACE_CALL("GetTransform", {type});
    if (matrix == nullptr || !ValidTransform(type)) {
        return D3DERR_INVALIDCALL;
    }
    if (type == D3DTS_VIEW) {
        *matrix = state_.view;
    } else if (type == D3DTS_PROJECTION) {
        *matrix = state_.projection;
    } else if (type >= D3DTS_WORLD) {
        *matrix = state_.world[type - D3DTS_WORLD];
    } else {
        *matrix = state_.textureTransform[type - D3DTS_TEXTURE0];
    }
    return D3D_OK;
}

// Built from GetTransform and SetTransform, which do the type check, the tracing and the change
// counting. A failure injected into either of them is returned.
HRESULT IDirect3DDevice9::MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    D3DMATRIX current;
    const HRESULT hr = GetTransform(type, &current);
    if (FAILED(hr) || matrix == nullptr) {
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    }
    // The given matrix goes on the left and so acts before the current one. If the current matrix
    // scales by 2 and the given one moves x by 1, the product's m[3][0] is 1 * 2 = 2: the origin
    // moves to 1 and is then scaled to 2.
    const D3DMATRIX product = Multiply(*matrix, current);
    return SetTransform(type, &product);
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport)
{
    ROTHMEL_TRACE_CALL("SetViewport", {});
    // The depth limits are tested in negated form so that a NaN, for which comparisons are false,
    // is refused as well. Equal MinZ and MaxZ are allowed; an empty viewport is not.
    if (viewport == nullptr || viewport->Width == 0 || viewport->Height == 0 || !(viewport->MinZ >= 0.0f) ||
        !(viewport->MaxZ <= 1.0f) || viewport->MinZ > viewport->MaxZ) {
        return D3DERR_INVALIDCALL;
    }
    if (std::memcmp(&state_.viewport, viewport, sizeof(D3DVIEWPORT9)) != 0) {
        state_.viewport = *viewport;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport)
{
    ROTHMEL_TRACE_CALL("GetViewport", {});
    if (viewport == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material)
{
    ROTHMEL_TRACE_CALL("SetMaterial", {});
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // An unchanged material does not raise the serial, so setting the same one before each draw
    // does not look like new state.
    if (std::memcmp(&state_.material, material, sizeof(D3DMATERIAL9)) != 0) {
        state_.material = *material;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material)
{
    ROTHMEL_TRACE_CALL("GetMaterial", {});
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *material = state_.material;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(std::uint32_t index, const D3DLIGHT9* light)
{
    ROTHMEL_TRACE_CALL("SetLight", {index});
    if (light == nullptr || index > kMaxLightIndex || light->Type < D3DLIGHT_POINT ||
        light->Type > D3DLIGHT_DIRECTIONAL || light->Range < 0.0f) {
        return D3DERR_INVALIDCALL;
    }
    // Creates the slot when the index is new, which is why the arguments are checked first: a
    // refused call leaves no entry behind for GetLight to find. The slot's enabled flag is not
    // touched here.
    light_slot_t& slot = state_.lights[index];
    if (std::memcmp(&slot.light, light, sizeof(D3DLIGHT9)) != 0) {
        slot.light = *light;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(std::uint32_t index, D3DLIGHT9* light)
{
    ROTHMEL_TRACE_CALL("GetLight", {index});
    // Uses find and not the index operator, since reading must not create a light. An index that
    // neither SetLight nor LightEnable has seen is an error.
    const auto found = state_.lights.find(index);
    if (light == nullptr || found == state_.lights.end()) {
        return D3DERR_INVALIDCALL;
    }
    *light = found->second.light;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(std::uint32_t index, bool enable)
{
    ROTHMEL_TRACE_CALL("LightEnable", {index, enable ? 1u : 0u});
    if (index > kMaxLightIndex) {
        return D3DERR_INVALIDCALL;
    }
    // Even a call with enable false stores the default light for an unknown index, after which
    // GetLight succeeds for it. Enabling index 5 for the first time raises the serial twice: once
    // for the new entry and once for the flag.
    auto found = state_.lights.find(index);
    if (found == state_.lights.end()) {
        // Enabling a light that was never set gives it the default light.
        found = state_.lights.emplace(index, light_slot_t{DefaultLight(), false}).first;
        Changed();
    }
    if (found->second.enabled != enable) {
        found->second.enabled = enable;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(std::uint32_t index, std::int32_t* enabled)
{
    ROTHMEL_TRACE_CALL("GetLightEnable", {index});
    const auto found = state_.lights.find(index);
    if (enabled == nullptr || found == state_.lights.end()) {
        return D3DERR_INVALIDCALL;
    }
    *enabled = found->second.enabled ? 1 : 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetClipPlane(std::uint32_t index, const float* plane)
{
    ROTHMEL_TRACE_CALL("SetClipPlane", {index});
    if (plane == nullptr || index >= D3DMAXUSERCLIPPLANES) {
        return D3DERR_INVALIDCALL;
    }
    // The plane is four floats given by bare pointer, so the caller must supply all four.
    if (std::memcmp(state_.clipPlanes[index].data(), plane, 4 * sizeof(float)) != 0) {
        std::memcpy(state_.clipPlanes[index].data(), plane, 4 * sizeof(float));
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetClipPlane(std::uint32_t index, float* plane)
{
    if (plane == nullptr || index >= D3DMAXUSERCLIPPLANES) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(plane, state_.clipPlanes[index].data(), 4 * sizeof(float));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    ROTHMEL_TRACE_CALL("SetRenderState", {state, value});
    if (state >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    // The value is stored without being judged; just the state number is checked, because it
    // indexes the array.
    if (state_.render[state] != value) {
        state_.render[state] = value;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value)
{
    ROTHMEL_TRACE_CALL("GetRenderState", {state});
    if (value == nullptr || state >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.render[state];
    return D3D_OK;
}

// Binds a texture, or unbinds with null. The slot owns a reference, taken here and given back by
// the next change or by ReleaseBindings.
HRESULT IDirect3DDevice9::SetTexture(std::uint32_t sampler, IDirect3DBaseTexture9* texture)
{
    ROTHMEL_TRACE_CALL("SetTexture", {sampler, reinterpret_cast<std::uintptr_t>(texture)});
    // SamplerSlot turns the sampler number into an array index; a negative result marks a number
    // that has no slot.
    const int slot = SamplerSlot(sampler);
    if (slot < 0) {
        return D3DERR_INVALIDCALL;
    }
    IDirect3DBaseTexture9*& bound = state_.textures[static_cast<std::size_t>(slot)];
    // Binding the same texture again skips the block, so neither its reference count nor the
    // serial moves.
    if (bound != texture) {
        if (texture != nullptr) {
            texture->AddRef();
        }
        SafeRelease(bound);
        // Stored after SafeRelease, which works on this same variable and would otherwise release
        // the new texture in place of the old one.
        bound = texture;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(std::uint32_t sampler, IDirect3DBaseTexture9** texture)
{
    ROTHMEL_TRACE_CALL("GetTexture", {sampler});
    const int slot = SamplerSlot(sampler);
    if (slot < 0 || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = state_.textures[static_cast<std::size_t>(slot)];
    // An empty slot gives null with D3D_OK. Otherwise the caller receives a reference and must
    // release it.
    if (*texture != nullptr) {
        (*texture)->AddRef();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t value)
{
    ROTHMEL_TRACE_CALL("SetTextureStageState", {stage, type, value});
    // Both indices are checked before use; ValidStageState covers the second one.
    if (stage >= kStageCount || !ValidStageState(type)) {
        return D3DERR_INVALIDCALL;
    }
    if (state_.stage[stage][type] != value) {
        state_.stage[stage][type] = value;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               std::uint32_t* value)
{
    ROTHMEL_TRACE_CALL("GetTextureStageState", {stage, type});
    if (value == nullptr || stage >= kStageCount || !ValidStageState(type)) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.stage[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type, std::uint32_t value)
{
    ROTHMEL_TRACE_CALL("SetSamplerState", {sampler, type, value});
    const int slot = SamplerSlot(sampler);
    // The state type is the array index itself, so both ends of the range are tested before the
    // element is referred to.
    if (slot < 0 || type < D3DSAMP_ADDRESSU || type > D3DSAMP_DMAPOFFSET) {
        return D3DERR_INVALIDCALL;
    }
    std::uint32_t& stored = state_.sampler[static_cast<std::size_t>(slot)][type];
    if (stored != value) {
        stored = value;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type, std::uint32_t* value)
{
    ROTHMEL_TRACE_CALL("GetSamplerState", {sampler, type});
    const int slot = SamplerSlot(sampler);
    if (value == nullptr || slot < 0 || type < D3DSAMP_ADDRESSU || type > D3DSAMP_DMAPOFFSET) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.sampler[static_cast<std::size_t>(slot)][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetScissorRect(const RECT* rect)
{
    ROTHMEL_TRACE_CALL("SetScissorRect", {});
    if (rect == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Compared as bytes like the other structures, and stored just as given.
    if (std::memcmp(&state_.scissor, rect, sizeof(RECT)) != 0) {
        state_.scissor = *rect;
        Changed();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetScissorRect(RECT* rect)
{
    if (rect == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *rect = state_.scissor;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSoftwareVertexProcessing(bool software)
{
    // Kept outside state_ and so without raising the serial; GetSoftwareVertexProcessing reads it
    // back.
    softwareVertexProcessing_ = software;
    return D3D_OK;
}

// Full screen requires a mode to be passed, but its contents are not read: size, format and
// refresh rate come from params. Null params go on to Reset, which refuses them.
HRESULT IDirect3DDevice9Ex::ResetEx(D3DPRESENT_PARAMETERS* params, D3DDISPLAYMODEEX* fullscreenMode)
{
    if (params != nullptr && params->Windowed == 0 && fullscreenMode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    return Reset(params);
}

// The flags are ignored and the rest goes to Present, including its rule about open scenes and its
// trace entry.
HRESULT IDirect3DDevice9Ex::PresentEx(const RECT* source, const RECT* dest, D3DWINDOW window,
                                      const void* dirtyRegion, std::uint32_t)
{
    return Present(source, dest, window, dirtyRegion);
}

// Asks the backend the same question as TestCooperativeLevel, but without a trace entry; the
// window plays no part.
HRESULT IDirect3DDevice9Ex::CheckDeviceState(D3DWINDOW) { return backend_->TestCooperativeLevel(); }

// Extends GetDisplayMode with the structure size and a progressive scan order. The rotation
// argument is not written, and on failure the caller's mode stays as it was.
HRESULT IDirect3DDevice9Ex::GetDisplayModeEx(std::uint32_t swapChain, D3DDISPLAYMODEEX* mode, void*)
{
    if (mode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DDISPLAYMODE plain;
    const HRESULT hr = GetDisplayMode(swapChain, &plain);
    if (SUCCEEDED(hr)) {
        *mode = {sizeof(D3DDISPLAYMODEEX), plain.Width, plain.Height, plain.RefreshRate, plain.Format,
                 D3DSCANLINEORDERING_PROGRESSIVE};
    }
    return hr;
}
