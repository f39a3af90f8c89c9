/*
 * Fills the shell's table of graphics services with functions that work on the Direct3D
 * application object and its device. The entries look the device up when they are called, so the
 * table can be installed before a device exists; until then they report failure, do nothing or
 * return a neutral value, as each one suits. The window modes, device creation and resets share
 * presentParameters: one entry changes it, and a later set_device or reset hands it to the device.
 * InstallGraphicsServices fills the table group by group.
 */
#include "graphics/device/shell_graphics.h"

#include "app/main_window.h"
#include "app/startup_dialogs.h"
#include "base/debug_log.h"
#include "graphics/device/cursor_pictures.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/image_cache.h"
#include "graphics/device/plane.h"
#include "graphics/device/present_parameters.h"
#include "graphics/device/process_locale.h"
#include "graphics/device/resource_lock.h"
#include "graphics/device/texture.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/gl/gl_requirement.h"
#include "platform/sys.h"
#include "platform/win/window_system.h"

D3DPRESENT_PARAMETERS presentParameters = [] {
    // Fields not named below stay zero, which means no multisampling, and no device window until
    // SetDevice supplies it.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 1280;
    p.BackBufferHeight = 720;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    // With this swap effect the back buffer's content is undefined after a present, so a frame
    // can't build on the one before.
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return p;
}();

namespace {

// Runs a call on the current device, or gives E_FAIL when there is none. The parameter is a plain
// function pointer, so the lambdas passed in can't capture anything.
HRESULT OnDevice(HRESULT (*call)(IDirect3DDevice9Ex&))
{
    IDirect3DDevice9Ex* device = D3D_Device();
    return device ? call(*device) : E_FAIL;
}

HRESULT SetDevice(HWND window)
{
    // The size is read at the time of the call, so screenWidth and screenHeight must be set before
    // the device is made.
    presentParameters.BackBufferWidth = static_cast<std::uint32_t>(screenWidth);
    presentParameters.BackBufferHeight = static_cast<std::uint32_t>(screenHeight);
    presentParameters.hDeviceWindow = window;
    return D3DApp::SetDevice(&presentParameters, D3DDEVTYPE_HAL);
}

// Changes just the stored parameters. The device follows when the reset service passes them on, so
// a mode switch needs both calls, in this order.
void SetPresentMode(bool windowed, int width, int height)
{
    presentParameters.Windowed = windowed ? 1 : 0;
    presentParameters.BackBufferWidth = static_cast<std::uint32_t>(width);
    presentParameters.BackBufferHeight = static_cast<std::uint32_t>(height);
}

void SetAlphaBlendStates(IDirect3DDevice9Ex& device)
{
    // The result is source * alpha + target * (1 - alpha): a channel of 200 at alpha 0.25 over 100
    // gives 50 + 75 = 125.
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Everything drawn after the top process: unfiltered pixels, no depth or fog, alpha blending.
void SetScreenSpaceStates(IDirect3DDevice9Ex& device)
{
    // Point sampling takes the nearest texel, so pictures drawn at their own size aren't blurred.
    device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device.SetRenderState(D3DRS_ZENABLE, 0);
    device.SetRenderState(D3DRS_FOGENABLE, 0);
    SetAlphaBlendStates(device);
}

// Overlay planes in list order, over whatever the top process drew.
void DrawOverlayPlanes()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (!device) return;
    // Held for the whole walk, so that no other thread holding to this lock can change the plane
    // list or end the device's resources meanwhile.
    d3d_resource_guard_t guard(D3D_ResourceLock());
    // Set once ahead of the loop, because the top process may have left other blend states behind.
    SetAlphaBlendStates(*device);
    for (D3DPlane* plane : D3D_PlaneList())
        if ((plane->flags & kPlaneOverlay) != 0) plane->Draw(true);
}

HRESULT SetDialogBoxMode(bool enable)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    // Unlike most device calls here, a missing device counts as success: there is no mode to
    // change.
    return device ? device->SetDialogBoxMode(enable) : S_OK;
}

bool SaveBackBuffer(const std::u16string& path, int format, const RECT& area)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    IDirect3DSurface9* target = nullptr;
    // Saves whatever is bound as render target 0 at this moment. After D3D_SetRenderTarget with a
    // texture that is the texture, until a call with null binds the back buffer again.
    if (!device || FAILED(device->GetRenderTarget(0, &target))) return false;
    const HRESULT hr =
        D3DXSaveSurfaceToFileW(path.c_str(), static_cast<D3DXIMAGE_FILEFORMAT>(format), target, nullptr, &area);
    // GetRenderTarget added a reference. It has to go whether or not the save worked, since a
    // surface still held can make a later reset fail.
    rothmel::gfx::SafeRelease(target);
    return SUCCEEDED(hr);
}

D3DDISPLAYMODE DisplayMode()
{
    // Zeroed, so that without an application the format reads as unknown and the refresh rate as
    // 0.
    D3DDISPLAYMODE mode{};
    if (d3dApplication && d3dApplication->d3d) d3dApplication->d3d->GetAdapterDisplayMode(d3dApplication->adapter, &mode);
    return mode;
}

void InstallDeviceLife(rothmel::app::graphics_services_t& g)
{
    g.create_direct3d = [](bool use9On12) { return D3D_CreateApplication(use9On12) != 0; };
    g.set_device = SetDevice;
    g.device_can_mipmap = [] {
        return d3dApplication && (d3dApplication->caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    };
    g.report_display_info = D3D_DispInfo;
    g.start_gdi_plus = StartGdiPlus;
    g.stop_gdi_plus = StopGdiPlus;
    g.release_all_textures = D3D_ClearTextureRegistry;
    g.destroy_direct3d = D3D_DestroyApplication;
    // The wrapper drops the name that ApplyProcessLocale returns; the shell isn't told about a
    // fallback.
    g.apply_process_locale = [](const std::string& localeName, const std::string& utf8LocaleName) {
        ApplyProcessLocale(localeName, utf8LocaleName);
    };
    g.init_image_cache = [](bool enabled) {
        // A 64-bit process: its address space is never what limits the budget.
        D3D_InitImageCache(rothmel::sys::total_physical_memory(), ~0ull);
        // The cache gets its budget even when it is disabled; this switch is set separately, after
        // the initialisation.
        D3D_UseImageCache = enabled ? 1 : 0;
    };
}

void InstallApplication(rothmel::app::graphics_services_t& g)
{
    g.has_application = [] { return d3dApplication != nullptr; };
    g.has_device = [] { return D3D_Device() != nullptr; };
    g.test_cooperative_level = [] { return OnDevice([](IDirect3DDevice9Ex& d) { return d.TestCooperativeLevel(); }); };
    // Passes the shared parameters, so changes made by set_present_mode take effect here.
    g.reset = [] { return d3dApplication ? d3dApplication->Reset(&presentParameters) : E_FAIL; };
    // Reads the application's own parameters, while present_windowed reads the shared ones. The
    // two can differ between set_present_mode and the reset that follows it.
    g.device_full_screen = [] { return d3dApplication && d3dApplication->presentParams.Windowed == 0; };
    g.can_switch_mode = [] { return d3dApplication && (d3dApplication->checkFlags & 2) != 0; };
    g.adapter = [] { return d3dApplication ? static_cast<int>(d3dApplication->adapter) : 0; };
    g.adapter_monitor = [](RECT& monitor) {
        // When the window lies on no monitor, the primary one is used.
        return rothmel::win::GetMonitorRect(rothmel::win::MonitorFromWindow(mainWindow, MONITOR_DEFAULTTOPRIMARY),
                                            monitor);
    };
    g.present_windowed = [] { return presentParameters.Windowed != 0; };
    g.set_present_mode = SetPresentMode;
    g.refresh_present_parameters = RefreshPresentParameters;
    g.set_dialog_box_mode = SetDialogBoxMode;
}

void InstallFrame(rothmel::app::graphics_services_t& g)
{
    g.begin_scene = [] { return OnDevice([](IDirect3DDevice9Ex& d) { return d.BeginScene(); }); };
    g.end_scene = [] { return OnDevice([](IDirect3DDevice9Ex& d) { return d.EndScene(); }); };
    g.clear_target = [](std::uint32_t colour) {
        IDirect3DDevice9Ex* device = D3D_Device();
        // Only the colour is cleared: without the depth and stencil flags, the values 1.0 and 0
        // are ignored.
        return device ? device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0) : E_FAIL;
    };
    g.set_screen_space_states = [] {
        if (IDirect3DDevice9Ex* device = D3D_Device()) SetScreenSpaceStates(*device);
    };
    g.set_alpha_blend_states = [] {
        if (IDirect3DDevice9Ex* device = D3D_Device()) SetAlphaBlendStates(*device);
    };
    g.present = [] {
        // Null rectangles and a null window present the whole back buffer to the device's own
        // window.
        return OnDevice([](IDirect3DDevice9Ex& d) { return d.PresentEx(nullptr, nullptr, nullptr, nullptr, 0); });
    };
    g.run_plane_callbacks = D3D_RunPlaneCallbacks;
    g.draw_overlay_planes = DrawOverlayPlanes;
}

void InstallCursorPictures(rothmel::app::graphics_services_t& g)
{
    g.load_image = D3D_LoadImagePixels;
    g.set_software_cursor = D3D_SetSoftwareCursor;
    g.draw_software_cursor = D3D_DrawSoftwareCursor;
    g.release_software_cursor = D3D_ReleaseSoftwareCursor;
    g.use_hardware_cursor = UseHardwareCursor;
}

void InstallCaptureAndOverlay(rothmel::app::graphics_services_t& g)
{
    g.save_back_buffer = SaveBackBuffer;
    g.draw_overlay_text = [](const std::u16string& text, int height, int x, int y, std::uint32_t colour) {
        return DrawOverlayText(text, height, x, y, colour);
    };
    g.clear_overlay_backdrop = [](const std::u16string& text, int height, int x, int y, int shadow) {
        return ClearOverlayBackdrop(text, height, x, y, shadow);
    };
    g.back_buffer_format_name = []() -> std::string {
        // Names the format asked for in the shared parameters, whereas display_format_name asks
        // the adapter for its current mode.
        return D3D_FormatName(presentParameters.BackBufferFormat, nullptr);
    };
    g.display_format_name = []() -> std::string { return D3D_FormatName(DisplayMode().Format, nullptr); };
    // The result is 0 without an application. Direct3D may also report 0 for an adapter's default
    // rate, so callers shouldn't divide by it unchecked.
    g.refresh_rate = [] { return static_cast<int>(DisplayMode().RefreshRate); };
}

}  // namespace

void InstallGraphicsServices(rothmel::app::graphics_services_t& graphics)
{
    InstallDeviceLife(graphics);
    InstallApplication(graphics);
    InstallFrame(graphics);
    InstallCursorPictures(graphics);
    InstallCaptureAndOverlay(graphics);
    // This hook lives outside the table, in the object that GraphicsCheckHooks returns.
    GraphicsCheckHooks().meets_requirement = rothmel::gfx::GlRequirementMet;
}
