// The application object's life: creation of the Direct3D object, device checks and creation,
// the reset sequence with the live sets and callbacks, and the end of everything.
#include "graphics/device/d3d_application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "graphics/device/device_log.h"
#include "graphics/device/image_cache.h"
#include "graphics/device/plane.h"
#include "graphics/device/resource_lock.h"
#include "graphics/model/d3d_object.h"
#include "graphics/device/shader.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"

using namespace rothmel::graphics;
using rothmel::gfx::SafeRelease;

// The one instance that D3D_Device and the functions of D3DApp work through. D3D_CreateApplication
// sets it and D3D_DestroyApplication clears it.
D3DApplication* d3dApplication = nullptr;
float D3D_ScreenDepth = 0.0f;

namespace {

// Null stands for the system's module. The pointer is read once per D3D_CreateApplication call, so
// a replacement set later does nothing for an application that already exists.
const d3d9_module_t* d3d9Module = nullptr;

// A function-local static is built on first use, so a callback can be registered even while other
// files' globals are still being initialised.
std::vector<std::pair<D3D_ResetCallback, void*>>& ResetCallbacks()
{
    static std::vector<std::pair<D3D_ResetCallback, void*>> callbacks;
    return callbacks;
}

// Phase 0 announces a reset before device objects are released, phase 1 reports its outcome in
// success. Because a copy is walked, a callback removed during the pass is still called in it, and
// one added waits for the next pass; a context must therefore outlive the pass in which it is
// removed.
void CallResetCallbacks(int phase, int success)
{
    const auto callbacks = ResetCallbacks(); // callbacks may change the list
    for (const auto& [callback, context] : callbacks) {
        callback(phase, success, context);
    }
}

const char* DeviceTypeName(D3DDEVTYPE type)
{
    switch (type) {
    case D3DDEVTYPE_HAL:
        return "HAL";
    case D3DDEVTYPE_REF:
        return "REF";
    case D3DDEVTYPE_NULLREF:
        return "NULLREF";
    default:
        return "Unknown";
    }
}

// The full-screen mode of the present parameters, or null for a window.
D3DDISPLAYMODEEX* FullScreenMode(const D3DPRESENT_PARAMETERS& params, D3DDISPLAYMODEEX& mode)
{
    // Direct3D wants no mode structure for a windowed device. For full screen the result points
    // into the caller's own structure, which must live until the device call returns.
    if (params.Windowed != 0) {
        return nullptr;
    }
    mode = {sizeof(D3DDISPLAYMODEEX), params.BackBufferWidth, params.BackBufferHeight,
            params.FullScreen_RefreshRateInHz, params.BackBufferFormat, D3DSCANLINEORDERING_UNKNOWN};
    return &mode;
}

void WriteDeviceReport(const D3DApplication& app, const char* behaviour)
{
    const D3DADAPTER_IDENTIFIER9& id = app.adapterInfo;
    DebugPrintf("Display Driver Name: %s", id.Description);
    DebugPrintf("Driver File Name: %s", id.Driver);
    // The 64-bit version holds four 16-bit parts, highest first: 0x0009000F000A0001 prints as
    // 9.15.10.0001.
    const auto version = static_cast<std::uint64_t>(id.DriverVersion);
    DebugPrintf("Driver Version: %d.%02d.%02d.%04d", static_cast<int>((version >> 48) & 0xFFFF),
                static_cast<int>((version >> 32) & 0xFFFF), static_cast<int>((version >> 16) & 0xFFFF),
                static_cast<int>(version & 0xFFFF));
    if (id.WHQLLevel != 0) {
        DebugPrintf("WHQL Certified.");
    }
    DebugPrintf("Device Type: %s", DeviceTypeName(app.deviceType));
    DebugPrintf("Behavior: %s", behaviour);
    // The shader version words carry the major number in bits 8 to 15 and the minor in the low
    // byte, so 0xFFFF0300 prints as 3.0.
    DebugPrintf("Pixel Shader: %d.%d", static_cast<int>((app.caps.PixelShaderVersion >> 8) & 0xFF),
                static_cast<int>(app.caps.PixelShaderVersion & 0xFF));
    DebugPrintf("Vertex Shader: %d.%d", static_cast<int>((app.caps.VertexShaderVersion >> 8) & 0xFF),
                static_cast<int>(app.caps.VertexShaderVersion & 0xFF));
    DebugPrintf("Backend: Direct3D %d", 9);
}

// Drops the device objects of every live resource and forgets the resources. Holders that
// still keep references afterwards release objects without device data, which is harmless.
void ReleaseLiveSets()
{
    // A copy is walked here, so the loop does not depend on the set staying unchanged. The active
    // shader is ended first, while its effect still exists.
    for (D3DShader* shader : std::vector<D3DShader*>(D3D_ShaderSet())) {
        if (D3D_ActiveShader() == shader) {
            shader->End();
        }
        SafeRelease(shader->effect);
    }
    for (D3DSurface* surface : D3D_SurfaceSet()) {
        SafeRelease(surface->surface);
    }
    for (D3DPlane* plane : std::vector<D3DPlane*>(D3D_PlaneList())) {
        SafeRelease(plane->surface);
        SafeRelease(plane->surfaceCopy);
        plane->ReleaseVB();
        ReleaseTextureRef(plane->texture);
    }
    for (D3DTexture* texture : D3D_TextureSet()) {
        SafeRelease(texture->texture);
        SafeRelease(texture->backup);
        texture->queuedImages.clear();
    }
    // Counted before the sets are emptied. Clearing them only forgets the pointers; the objects
    // themselves stay with whoever holds them.
    const std::size_t left =
        D3D_ShaderSet().size() + D3D_SurfaceSet().size() + D3D_PlaneList().size() + D3D_TextureSet().size();
    if (left != 0) {
        DebugPrintf("D3DApplication: %u device objects still referenced at the end", static_cast<unsigned>(left));
    }
    D3D_ShaderSet().clear();
    D3D_SurfaceSet().clear();
    D3D_PlaneList().clear();
    D3D_TextureSet().clear();
}

} // namespace

IDirect3DDevice9Ex* D3D_Device() { return d3dApplication != nullptr ? d3dApplication->device : nullptr; }

void D3D_SetD3D9Module(const d3d9_module_t* module) { d3d9Module = module; }

int D3D_CreateApplication(bool preferNineOnTwelve)
{
    // Any earlier application is torn down first, so two never exist side by side.
    D3D_DestroyApplication();
    // The device layer's own lines (.x file errors among them) belong in the debug log.
    rothmel::graphics::RouteDeviceLog();
    // The global is set before Direct3D is known to work, and the entry points write straight into
    // its d3d member. Each failing path must therefore destroy the object again, to keep the
    // promise that 0 means none exists.
    d3dApplication = new D3DApplication();
    const d3d9_module_t& module = d3d9Module != nullptr ? *d3d9Module : SystemD3D9Module();
    IDirect3D9Ex*& d3d = d3dApplication->d3d;
    // Where the module offers 9On12, the preference only changes the order: without it the plain
    // Direct3D 9 is tried first and 9On12 second; with it 9On12 comes first and the plain one is
    // the last attempt below. Without that entry point only the plain one is tried.
    if (module.Direct3DCreate9On12Ex != nullptr) {
        if (!preferNineOnTwelve && SUCCEEDED(module.Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d)) && d3d != nullptr) {
            return 1;
        }
        // One override entry that switches 9On12 on and passes no Direct3D 12 device or queues,
        // leaving the runtime to make its own.
        D3D9ON12_ARGS args{1, nullptr, {nullptr, nullptr}, 0, 0};
        if (SUCCEEDED(module.Direct3DCreate9On12Ex(D3D_SDK_VERSION, &args, 1, &d3d)) && d3d != nullptr) {
            return 1;
        }
        if (!preferNineOnTwelve) {
            D3D_DestroyApplication();
            return 0;
        }
    }
    if (SUCCEEDED(module.Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d)) && d3d != nullptr) {
        return 1;
    }
    D3D_DestroyApplication();
    return 0;
}

void D3D_DestroyApplication()
{
    // The pointer is cleared only after the destructor has run, so teardown code can still reach
    // the application and its device through it.
    delete d3dApplication;
    d3dApplication = nullptr;
}

HRESULT D3DApplication::CheckDevice(std::uint32_t adapterNumber, D3DDEVTYPE type)
{
    caps.DeviceType = static_cast<D3DDEVTYPE>(0);
    HRESULT hr = d3d->GetDeviceCaps(adapterNumber, type, &caps);
    D3DDISPLAYMODE desktop{};
    if (SUCCEEDED(hr)) {
        hr = d3d->GetAdapterDisplayMode(adapterNumber, &desktop);
    }
    if (SUCCEEDED(hr)) {
        // This check only decides flag 1; its failure does not fail the function. The windowed
        // check on the desktop's own format below decides the result.
        if (SUCCEEDED(d3d->CheckDeviceType(adapterNumber, type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false))) {
            checkFlags |= 1;
        }
        hr = d3d->CheckDeviceType(adapterNumber, type, desktop.Format, desktop.Format, true);
        // Adapter and type are stored once the capabilities and desktop mode could be read, even
        // if the windowed check has just failed.
        adapter = adapterNumber;
        deviceType = type;
    }
    if (FAILED(hr)) {
        LogResult("", hr);
        return hr;
    }
    // Flag 2 marks a device type that passed the whole check.
    checkFlags |= 2;
    return hr;
}

namespace D3DApp {

HRESULT SetDevice(const D3DPRESENT_PARAMETERS* params, D3DDEVTYPE type)
{
    D3DApplication* app = d3dApplication;
    if (app == nullptr) {
        return E_FAIL;
    }
    if (params != nullptr) {
        app->presentParams = *params;
    }
    // The old device goes before the new one is created, so after a failed check or creation there
    // is no device at all.
    SafeRelease(app->device);
    HRESULT hr = app->CheckDevice(app->adapter, type);
    if (SUCCEEDED(hr)) {
        // Hardware vertex processing needs transform and lighting in hardware and a vertex shader
        // version above 1.1: 0xFFFE0200 (2.0) qualifies, 0xFFFE0101 does not.
        const bool hardware = (app->caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0 &&
                              app->caps.VertexShaderVersion > 0xFFFE0101u;
        // The multithreaded flag makes the runtime serialise device calls from several threads;
        // the FPU flag stops it from lowering the calling thread's floating-point precision.
        const std::uint32_t flags = D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE |
                                    (hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                              : D3DCREATE_SOFTWARE_VERTEXPROCESSING);
        D3DDISPLAYMODEEX mode;
        // The stored parameters are passed writable: for a window with a zero back buffer size the
        // runtime fills in the real one, which the viewport below then uses.
        hr = app->d3d->CreateDeviceEx(app->adapter, type, app->presentParams.hDeviceWindow, flags, &app->presentParams,
                                      FullScreenMode(app->presentParams, mode), &app->device);
        if (SUCCEEDED(hr)) {
            hr = app->d3d->GetAdapterIdentifier(app->adapter, 0, &app->adapterInfo);
        }
        if (SUCCEEDED(hr)) {
            WriteDeviceReport(*app, hardware ? "Hardware vp" : "Software vp");
            D3DDISPLAYMODE desktop{};
            hr = app->d3d->GetAdapterDisplayMode(app->adapter, &desktop);
            if (SUCCEEDED(hr)) {
                std::uint32_t bits = 0;
                D3D_FormatName(desktop.Format, &bits);
                if (desktop.RefreshRate != 0) {
                    DebugPrintf("Desktop: %dx%dx%d(%dHz)", desktop.Width, desktop.Height, bits, desktop.RefreshRate);
                } else {
                    DebugPrintf("Desktop: %dx%dx%d", desktop.Width, desktop.Height, bits);
                }
                D3D_SetViewport({0, 0, app->presentParams.BackBufferWidth, app->presentParams.BackBufferHeight, 0.0f,
                                 1.0f});
                D3D_ReportDisplayMode();
                return hr;
            }
        }
    }
    LogResult("D3DApp::SetDevice", hr);
    return hr;
}

} // namespace D3DApp

HRESULT D3DApplication::Reset(const D3DPRESENT_PARAMETERS* params)
{
    // The lock is held to the end, callbacks included, so the live sets cannot be changed by
    // another thread that takes it between release and restoration.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    if (device == nullptr) {
        return E_FAIL;
    }
    // A device that is still lost ends the attempt before any callback runs or anything is
    // released, so the caller can simply try again later.
    HRESULT hr = device->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        LogResult("D3DApplication::Reset", hr);
        return hr;
    }
    CallResetCallbacks(0, 0);
    // ResetEx needs the effects' default-pool objects gone; OnResetDevice below is the required
    // counterpart.
    for (D3DShader* shader : D3D_ShaderSet()) {
        if (shader->effect != nullptr) {
            shader->effect->OnLostDevice();
        }
    }
    // Only default-pool objects have to go. The description stays in the wrapper, and the last
    // loop uses its pool to find the surfaces to make again.
    for (D3DSurface* surface : D3D_SurfaceSet()) {
        if (surface->desc.Pool == D3DPOOL_DEFAULT && surface->surface != nullptr) {
            SafeRelease(surface->surface);
        }
    }
    D3D_ReleasePlaneSurfaces();
    for (D3DTexture* texture : D3D_TextureSet()) {
        if (texture->pool == D3DPOOL_DEFAULT && texture->texture != nullptr) {
            // The content must be saved while the device texture still exists; RestoreContent
            // brings it back after the reset.
            texture->SaveContent();
            SafeRelease(texture->texture);
        }
    }
    // The new parameters replace the stored ones even if the reset then fails, so a retry with
    // null uses them again.
    if (params != nullptr) {
        presentParams = *params;
    }
    D3DDISPLAYMODEEX mode;
    hr = device->ResetEx(&presentParams, FullScreenMode(presentParams, mode));
    // From here this flag gates the steps: after the first failure the remaining ones are skipped,
    // and hr keeps that failure for the log and the caller.
    bool restored = SUCCEEDED(hr);
    if (restored) {
        for (D3DShader* shader : D3D_ShaderSet()) {
            if (shader->effect != nullptr) {
                shader->effect->OnResetDevice();
            }
        }
        for (D3DTexture* texture : D3D_TextureSet()) {
            // A texture that never had a device texture (its file did not decode) stays without one.
            if (restored && texture->pool == D3DPOOL_DEFAULT && texture->surfaceWidth != 0) {
                hr = texture->RestoreContent();
                restored = SUCCEEDED(hr);
            }
        }
    }
    if (restored) {
        hr = D3D_RestorePlaneSurfaces();
        restored = SUCCEEDED(hr);
    }
    for (D3DSurface* surface : D3D_SurfaceSet()) {
        // A surface that already has its device object is passed over, so nothing is made twice.
        if (restored && surface->desc.Pool == D3DPOOL_DEFAULT && surface->surface == nullptr) {
            hr = surface->Recreate();
            restored = SUCCEEDED(hr);
            if (!restored) {
                LogObjectResult("", hr, NameOrNoName(surface->name ? surface->name->c_str() : nullptr));
            }
        }
    }
    if (restored) {
        D3D_ReportDisplayMode();
    } else {
        LogResult("D3DApplication::Reset", hr);
    }
    // Sent after a failure too, so every phase 0 call is followed by a phase 1 call.
    CallResetCallbacks(1, restored ? 1 : 0);
    return hr;
}

D3DApplication::~D3DApplication()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // Models hold textures and meshes: they go first, after every scene has let go of them.
    D3D_ShutdownObjects();
    ReleaseAllFonts();
    ReleaseLiveSets();
    D3D_ClearTextureRegistry();
    D3D_ClearImageCache();
    // Everything made by the device has been dropped above; the device now goes before the
    // Direct3D object that created it.
    SafeRelease(device);
    SafeRelease(d3d);
}

void D3D_AddResetCallback(D3D_ResetCallback callback, void* context)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // Duplicates are not filtered: a pair added twice is called twice per phase and takes two
    // removals.
    ResetCallbacks().emplace_back(callback, context);
}

int D3D_RemoveResetCallback(D3D_ResetCallback callback, void* context)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    auto& callbacks = ResetCallbacks();
    // Function and context must both match, so one function can serve several objects. Only the
    // first match is removed; 0 means there was none.
    const auto found = std::find(callbacks.begin(), callbacks.end(), std::make_pair(callback, context));
    if (found == callbacks.end()) {
        return 0;
    }
    callbacks.erase(found);
    return 1;
}
