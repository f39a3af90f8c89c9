/*
 * Answers adapter and format queries and creates devices. Direct3DCreate9Ex makes an IDirect3D9Ex,
 * whose constructor obtains a backend that serves its queries; CreateDeviceEx obtains a separate
 * backend for each device. Both come from MakeBackend, which reads a process-wide factory under a
 * lock, so replacing the factory affects only backends made afterwards. Methods check their
 * arguments before they ask the backend, and report malformed calls as D3DERR_INVALIDCALL and
 * unsupported but well-formed requests mostly as D3DERR_NOTAVAILABLE.
 */
#include "platform/gfx/direct3d.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/gl/gl_backend.h"

namespace rothmel::gfx {
namespace {

// A function-local static is built on first use, so the lock is ready even if another file's
// static initialiser sets the factory.
std::mutex& FactoryLock()
{
    static std::mutex lock;
    return lock;
}

// Returns a reference to the shared function object, so callers must hold FactoryLock for as long
// as they use it. It starts out empty, which selects the OpenGL backend.
backend_factory_t& Factory()
{
    static backend_factory_t factory;
    return factory;
}

bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// Truncates text that does not fit and terminates it either way: a capacity of 32 keeps at most 31
// characters. The capacity must be at least 1, since capacity - 1 would wrap around at 0.
void CopyText(char* target, std::size_t capacity, const std::string& text)
{
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace

void SetBackendFactory(backend_factory_t factory)
{
    std::lock_guard guard(FactoryLock());
    Factory() = std::move(factory);
}

std::unique_ptr<backend_t> MakeBackend()
{
    std::lock_guard guard(FactoryLock());
    // The factory runs with the lock held, so it must not itself call MakeBackend or
    // SetBackendFactory; the mutex is not recursive.
    return Factory() ? Factory()() : MakeGlBackend();
}

} // namespace rothmel::gfx

using namespace rothmel::gfx;

// The probe lives as long as this object, so its answers keep coming from the backend chosen at
// construction.
IDirect3D9Ex::IDirect3D9Ex() : probe_(MakeBackend()) {}

// Folds a wrong device type into the same failure as a wrong adapter. CheckDeviceType,
// GetDeviceCaps and CreateDeviceEx test the two separately because they return a different error
// for each.
bool IDirect3D9Ex::ValidAdapter(std::uint32_t adapter, D3DDEVTYPE type) const
{
    return adapter < GetAdapterCount() && type == D3DDEVTYPE_HAL;
}

HRESULT IDirect3D9Ex::GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (identifier == nullptr || adapter >= GetAdapterCount()) {
        return D3DERR_INVALIDCALL;
    }
    *identifier = D3DADAPTER_IDENTIFIER9{};
    const adapter_info_t info = probe_->AdapterInfo();
    CopyText(identifier->Driver, sizeof identifier->Driver, info.driver);
    CopyText(identifier->Description, sizeof identifier->Description, info.description);
    CopyText(identifier->DeviceName, sizeof identifier->DeviceName, "DISPLAY1");
    identifier->DriverVersion = info.driverVersion;
    identifier->VendorId = info.vendorId;
    identifier->DeviceId = info.deviceId;
    return D3D_OK;
}

std::uint32_t IDirect3D9Ex::GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format)
{
    if (adapter >= GetAdapterCount()) {
        return 0;
    }
    // Counts just the modes in the requested format; the result is the exclusive upper bound for
    // the mode index in EnumAdapterModes.
    const std::vector<D3DDISPLAYMODE> modes = probe_->DisplayModes();
    return static_cast<std::uint32_t>(
        std::count_if(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
}

HRESULT IDirect3D9Ex::EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t mode,
                                       D3DDISPLAYMODE* out)
{
    if (out == nullptr || adapter >= GetAdapterCount()) {
        return D3DERR_INVALIDCALL;
    }
    std::uint32_t index = 0;
    for (const D3DDISPLAYMODE& m : probe_->DisplayModes()) {
        // The index advances only on a format match, because && skips the increment otherwise. If
        // the list holds formats A, B, A, then asking for format A and mode 1 returns the third
        // entry.
        if (m.Format == format && index++ == mode) {
            *out = m;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9Ex::GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode)
{
    if (mode == nullptr || adapter >= GetAdapterCount()) {
        return D3DERR_INVALIDCALL;
    }
    *mode = probe_->DesktopMode();
    return D3D_OK;
}

HRESULT IDirect3D9Ex::CheckDeviceType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                      D3DFORMAT backBufferFormat, bool windowed)
{
    if (adapter >= GetAdapterCount()) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    if (!IsDisplayFormat(displayFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    // The back buffer may differ from the display format only by using the spare bits as alpha.
    // D3DFMT_UNKNOWN stands for the current display format and is accepted only in windowed mode.
    const bool matches = backBufferFormat == displayFormat ||
                         (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8) ||
                         (displayFormat == D3DFMT_X1R5G5B5 && backBufferFormat == D3DFMT_A1R5G5B5) ||
                         (windowed && backBufferFormat == D3DFMT_UNKNOWN);
    return matches ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9Ex::CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                        std::uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT format)
{
    if (!ValidAdapter(adapter, type) || !IsDisplayFormat(adapterFormat)) {
        return D3DERR_INVALIDCALL;
    }
    return probe_->SupportsFormat(format, usage, resourceType) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9Ex::CheckDeviceMultiSampleType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, bool,
                                                 D3DMULTISAMPLE_TYPE multiSample, std::uint32_t* qualityLevels)
{
    if (!ValidAdapter(adapter, type)) {
        return D3DERR_INVALIDCALL;
    }
    // Multisampling is refused outright. For the plain case the quality count is 1, which leaves 0
    // as the only valid quality level; on failure the caller's count is not written.
    if (multiSample != D3DMULTISAMPLE_NONE) {
        return D3DERR_NOTAVAILABLE;
    }
    if (qualityLevels != nullptr) {
        *qualityLevels = 1;
    }
    return D3D_OK;
}

HRESULT IDirect3D9Ex::CheckDepthStencilMatch(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                             D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat)
{
    if (!ValidAdapter(adapter, type) || !IsDisplayFormat(adapterFormat)) {
        return D3DERR_INVALIDCALL;
    }
    // Both formats must be usable as surfaces in their role; the backend is asked about each one
    // by itself.
    const bool ok = probe_->SupportsFormat(depthFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE) &&
                    probe_->SupportsFormat(renderTargetFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9Ex::GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (caps == nullptr || adapter >= GetAdapterCount()) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    *caps = D3DCAPS9{};
    probe_->FillCaps(*caps);
    // Set after FillCaps so that these two fields reflect the request whatever the backend wrote
    // into them.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT IDirect3D9Ex::CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, D3DWINDOW focusWindow,
                                   std::uint32_t behaviour, D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device)
{
    // A separate pointer is needed because IDirect3DDevice9** does not convert to
    // IDirect3DDevice9Ex**. It stays null when creation fails, and the caller then receives null.
    IDirect3DDevice9Ex* ex = nullptr;
    const HRESULT hr = CreateDeviceEx(adapter, type, focusWindow, behaviour, params, nullptr, &ex);
    if (device != nullptr) {
        *device = ex;
    }
    return hr;
}

HRESULT IDirect3D9Ex::CreateDeviceEx(std::uint32_t adapter, D3DDEVTYPE type, D3DWINDOW focusWindow,
                                     std::uint32_t behaviour, D3DPRESENT_PARAMETERS* params,
                                     D3DDISPLAYMODEEX* fullscreenMode, IDirect3DDevice9Ex** device)
{
    // The output pointer is checked first and then cleared, so every later failure leaves the
    // caller with null instead of a stale pointer.
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    if (params == nullptr || adapter >= GetAdapterCount() || (params->Windowed == 0 && fullscreenMode == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    if (type != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    auto* created = new IDirect3DDevice9Ex(this, MakeBackend(), adapter, type, focusWindow, behaviour);
    // Initialise works from the caller's parameters. Only on success are they overwritten with the
    // ones the device ended up with, so a failed call leaves this function's input for a retry.
    const HRESULT hr = created->Initialise(*params);
    if (FAILED(hr)) {
        // The backend's name has to be read before Release, which can destroy the device and the
        // backend with it.
        LogLine("device creation failed on the %s backend", created->backend().name());
        created->Release();
        return hr;
    }
    *params = created->presentParameters();
    *device = created;
    return D3D_OK;
}

HRESULT Direct3DCreate9Ex(std::uint32_t sdkVersion, IDirect3D9Ex** d3d)
{
    if (d3d == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *d3d = nullptr;
    // The output is already null here, so a version mismatch cannot be mistaken for a created
    // object.
    if (sdkVersion != D3D_SDK_VERSION) {
        return D3DERR_NOTAVAILABLE;
    }
    *d3d = new IDirect3D9Ex();
    return D3D_OK;
}

// The table is built once and shared, so the reference stays valid for the rest of the program.
// Its second entry is null and must be tested before it is called.
const d3d9_module_t& SystemD3D9Module()
{
    static const d3d9_module_t module{&Direct3DCreate9Ex, nullptr};
    return module;
}
