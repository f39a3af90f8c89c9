// Lines the debug log gets about the display hardware, and the names of device formats.
#include "app/platform_services.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/resource_lock.h"

using rothmel::gfx::SafeRelease;

const char* D3D_FormatName(D3DFORMAT format, std::uint32_t* bits)
{
    // A format missing from the table gives "Unknown" and 0 bits. Callers that want only the name
    // pass null for bits.
    const rothmel::gfx::format_info_t* info = rothmel::gfx::FindFormatInfo(format);
    if (bits != nullptr) {
        *bits = info != nullptr ? info->reportedBits : 0;
    }
    return info != nullptr ? info->name : "Unknown";
}

void D3D_ReportDisplayMode()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return;
    }
    // The application pointer needs no check of its own, because D3D_Device returns a device only
    // when the application exists.
    const D3DPRESENT_PARAMETERS& params = d3dApplication->presentParams;
    D3DDISPLAYMODE mode{};
    // The size comes from the present parameters, while colour depth and refresh rate come from
    // the display's current mode.
    if (SUCCEEDED(device->GetDisplayMode(0, &mode))) {
        std::uint32_t bits = 0;
        D3D_FormatName(mode.Format, &bits);
        DebugPrintf(params.Windowed != 0 ? "\r\nChanged windowed mode: %dx%dx%d:%dHz"
                                         : "\r\nChanged fullscreen mode: %dx%dx%d:%dHz",
                    params.BackBufferWidth, params.BackBufferHeight, bits, mode.RefreshRate);
    }
    // Both surface queries hand out a reference that must be given back, or the surface would
    // outlive its use here. The releases also run after a failed query, with the pointer possibly
    // still null.
    IDirect3DSurface9* surface = nullptr;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(device->GetRenderTarget(0, &surface)) && SUCCEEDED(surface->GetDesc(&desc))) {
        DebugPrintf("Back Buffer:  %dx%d(%s)", desc.Width, desc.Height, D3D_FormatName(desc.Format, nullptr));
    }
    SafeRelease(surface);
    // The depth buffer is asked for only when the present parameters requested an automatic one.
    if (params.EnableAutoDepthStencil != 0 && SUCCEEDED(device->GetDepthStencilSurface(&surface)) &&
        SUCCEEDED(surface->GetDesc(&desc))) {
        DebugPrintf("Depth Buffer: %dx%d(%s)", desc.Width, desc.Height, D3D_FormatName(desc.Format, nullptr));
    }
    SafeRelease(surface);
}

void D3D_DispInfo()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    if (IDirect3DDevice9Ex* device = D3D_Device()) {
        DebugPrintf("\r\n%-24s: %s", "AvailableTextureMem", FormatByteSizeSigned(device->GetAvailableTextureMem()));
    }
    // The video memory rows need the old display driver interface, which has no counterpart here.
    rothmel::graphics::LogResult("D3D_DispInfo", E_NOTIMPL);
}
