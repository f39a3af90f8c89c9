/*
 * Turns the registry values, the Direct3D device check and the adapters' mode lists into the
 * running display settings, and fills the settings page from them. RefreshDisplaySettings drives
 * the steps in a fixed order: device check, switches, device parameters, stored mode, then the
 * lists. The results go into the shared lists, the present parameters and the screen size;
 * lists.windowed, set by the switches, steers the steps after it. With a null page the same state
 * is computed and no control is touched.
 */
#include "launcher/display_settings.h"

#include <algorithm>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/startup.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/present_parameters.h"
#include "graphics/device/shell_graphics.h"
#include "launcher/settings_page.h"
#include "platform/gfx/d3d_caps.h"
#include "platform/gfx/d3d_formats.h"
#include "platform/win/window_system.h"

namespace rothmel::launcher {

namespace {

display_lists_t lists;

constexpr int kDrawModeList = 1316;
constexpr int kDepthFormatList = 1317;
constexpr int kFieldReduceList = 1319;
constexpr int kCharReduceList = 1320;
constexpr int kDepthFormatCaption = 1322;

std::uint32_t MainDword(const char16_t* name, std::uint32_t fallback)
{
    std::uint32_t value = 0;
    return ReadRegistryValue(u"main", name, &value, sizeof value, nullptr) ? value : fallback;
}

// What the device check found: whether a device can be made, and whether it can show 32-bit
// colour full screen and render into a window.
struct device_check_t {
    bool usable = false;
    bool fullColour = false;
    bool windowed = false;
    D3DDISPLAYMODE desktop{1280, 720, 60, D3DFMT_X8R8G8B8};
};

device_check_t CheckDevice()
{
    device_check_t check;
    if (d3dApplication == nullptr || d3dApplication->d3d == nullptr) return check;
    const auto type = static_cast<D3DDEVTYPE>(MainDword(u"DevType", D3DDEVTYPE_HAL));
    // Cleared first so that no bit of an earlier check is read below.
    d3dApplication->checkFlags = 0;
    check.usable = SUCCEEDED(d3dApplication->CheckDevice(0, type)) && d3dApplication->caps.DeviceType != 0;
    check.fullColour = (d3dApplication->checkFlags & 1) != 0;
    check.windowed = (d3dApplication->checkFlags & 2) != 0;
    // Asked even for an unusable device, since the lists are still measured against the desktop.
    d3dApplication->d3d->GetAdapterDisplayMode(0, &check.desktop);
    return check;
}

bool AcceptsDepth(D3DFORMAT backBuffer, D3DFORMAT depth)
{
    // The back buffer format serves as adapter format and render target format alike. Direct3D
    // must exist here; RefreshDisplaySettings returns early without it.
    return SUCCEEDED(d3dApplication->d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, backBuffer, backBuffer, depth));
}

void SetAspect(screen_size_t size)
{
    screenWidth = size.width;
    screenHeight = size.height;
    // A zero height gives 16:9 in place of a division by zero.
    screenAspect = size.height != 0 ? static_cast<double>(size.width) / size.height : 16.0 / 9.0;
}

screen_size_t StandardSize()
{
    const auto [width, height] = GetScreenSize();
    return {width, height};
}

bool IsStoredMode(const display_mode_t& m, const display_mode_t& stored, bool windowed)
{
    if (m.width != stored.width || m.height != stored.height || m.format != stored.format) return false;
    // A window has no refresh rate or adapter of its own to match, so size and format decide.
    return windowed || (m.refreshRate == stored.refreshRate && m.adapter == stored.adapter);
}

// Window items are compared with adapter 0 alone; a size that only a second display offers full
// screen still gets the no-full-screen note.
bool FullScreenHasSize(const display_mode_t& m)
{
    return std::any_of(lists.fullScreen.begin(), lists.fullScreen.end(), [&](const display_mode_t& f) {
        return f.adapter == 0 && f.width == m.width && f.height == m.height;
    });
}

// Relies on ReadSwitches for lists.windowed and the launcher settings, and on
// DeriveDeviceParameters for the present interval, so both must have run.
void FillSwitches(HWND page, const device_check_t& check)
{
    win::CheckDlgButton(page, kFullScreenBox, !lists.windowed);
    // For a usable device that can't render into a window, ReadSwitches has already forced full
    // screen, so the locked box shows checked.
    win::EnableDlgItem(page, kFullScreenBox, check.windowed);
    // This desktop always shows 32-bit colour: the colour switch stays stored and hidden.
    win::CheckDlgButton(page, kFullColourBox, true);
    win::ShowDlgItem(page, kFullColourBox, false);
    win::CheckDlgButton(page, kVsyncBox, presentParameters.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE);
    const auto& s = app::LauncherSettings();
    win::CheckDlgButton(page, kHardwareCursorBox, s.hwCursor != 0);
    win::CheckDlgButton(page, kShaderBox, s.shaderEnable != 0);
    win::CheckDlgButton(page, kWheelBox, s.wheelEnable != 0);
    win::CheckDlgButton(page, kMipMapBox, mainSettings.MipMap != 0);
    // Inverted: the box is checked when the setting is 0.
    win::CheckDlgButton(page, kNoCompositionBox, mainSettings.DwmComposition == 0);
    win::CheckDlgButton(page, kNineOnTwelveBox, mainSettings.D3D9On12 != 0);
    win::CheckDlgButton(page, kNoMoviesBox, mainSettings.MovieSkip != 0);
    win::CheckDlgButton(page, kNewMoviesBox, mainSettings.EvrMode2 > 0);
    for (int hidden : {kNoCompositionBox, kNineOnTwelveBox, kNoMoviesBox, kNewMoviesBox})
        win::ShowDlgItem(page, hidden, false);
}

// The stored value is the item's position: with texts 90, 91, 92 a FieldReduce of 2 selects text
// 92.
void FillChoiceList(HWND page, int id, std::initializer_list<std::uint32_t> texts, std::uint32_t selected)
{
    win::ResetCombo(page, id);
    for (std::uint32_t text : texts) win::AddComboItem(page, id, SystemText(text), 0);
    win::SetComboSelection(page, id, static_cast<int>(selected));
}

void FillDepthList(HWND page, D3DFORMAT backBuffer, std::uint32_t stored)
{
    win::ResetCombo(page, kDepthFormatList);
    win::AddComboItem(page, kDepthFormatList, u"AUTO", 0);
    if (AcceptsDepth(backBuffer, D3DFMT_D24X4S4))
        win::AddComboItem(page, kDepthFormatList, u"24bit, stencil 4bit", D3DFMT_D24X4S4);
    if (AcceptsDepth(backBuffer, D3DFMT_D24S8))
        win::AddComboItem(page, kDepthFormatList, u"24bit, stencil 8bit", D3DFMT_D24S8);
    // The stored format is found by item data, not position, because either stencil format may be
    // absent; a stored 0 finds AUTO.
    for (int i = 0; i < win::GetComboCount(page, kDepthFormatList); ++i)
        if (win::GetComboItemData(page, kDepthFormatList, i) == static_cast<LPARAM>(stored))
            win::SetComboSelection(page, kDepthFormatList, i);
}

// The resolution list; the stored mode's item is selected and gives the device its size.
void FillResolutionList(HWND page, const display_mode_t& stored)
{
    const display_mode_texts_t texts{SystemText(93), SystemText(78), SystemText(79)};
    const bool spans = SpansAdapters(lists.fullScreen);
    // Without a page the loop still runs for its effect on the screen size and refresh rate.
    if (page) win::ResetCombo(page, kResolutionList);
    for (std::size_t i = 0; i < lists.shown.size(); ++i) {
        const display_mode_t& m = lists.shown[i];
        // Each item carries its index in lists.shown; the single item shown for an empty list
        // carries -1.
        if (page)
            win::AddComboItem(page, kResolutionList,
                              DisplayModeText(m, lists.windowed, spans, FullScreenHasSize(m), texts),
                              static_cast<LPARAM>(i));
        if (!IsStoredMode(m, stored, lists.windowed)) continue;
        if (page) win::SetComboSelection(page, kResolutionList, static_cast<int>(i));
        SetAspect({static_cast<std::int32_t>(m.width), static_cast<std::int32_t>(m.height)});
        // Direct3D takes only 0 here for a windowed device.
        presentParameters.FullScreen_RefreshRateInHz = lists.windowed ? 0 : m.refreshRate;
    }
    if (page && lists.shown.empty()) win::AddComboItem(page, kResolutionList, SystemText(145), -1);
}

// The stored mode, checked against the adapters; the game's size follows it.
display_mode_t StoredMode(const device_check_t& check, std::uint32_t adapterCount)
{
    // The format stays unset here; RefreshDisplaySettings fills it in before the lists are built.
    display_mode_t stored;
    stored.refreshRate = MainDword(u"RefreshRate", 0);
    stored.adapter = MainDword(u"DisplayAdapter", 0);
    // An adapter that is gone takes its refresh rate with it: stored adapter 1 with one adapter
    // present becomes adapter 0 with rate 0, which the test below turns into the desktop's rate.
    // The floor of 1 lets adapter 0 keep its rate even when the count is 0.
    if (stored.adapter >= std::max<std::uint32_t>(adapterCount, 1)) {
        stored.adapter = 0;
        stored.refreshRate = 0;
    }
    const screen_size_t standard = StandardSize();
    stored.width = MainDword(u"ScreenWidth", static_cast<std::uint32_t>(standard.width));
    stored.height = MainDword(u"ScreenHeight", static_cast<std::uint32_t>(standard.height));
    if (lists.windowed || stored.refreshRate == 0) stored.refreshRate = check.desktop.RefreshRate;
    if (lists.windowed) stored.adapter = 0;
    return stored;
}

void BuildLists(const device_check_t& check, display_mode_t& stored)
{
    const display_adapters_t adapters = SystemDisplayAdapters();
    // Built in window mode too: it gives the best adapter and tells which window sizes lack a
    // full-screen mode.
    EnumerateDisplayModes(lists.fullScreen, false, check.desktop, presentParameters.BackBufferFormat, adapters);
    std::stable_sort(lists.fullScreen.begin(), lists.fullScreen.end(), DisplayModeLess);
    const auto best = BestDisplayMode(lists.fullScreen);
    lists.bestAdapter = best ? lists.fullScreen[*best].adapter : 0;
    if (lists.windowed) {
        EnumerateDisplayModes(lists.shown, true, check.desktop, presentParameters.BackBufferFormat, adapters);
        // With an unusable device and no sizes the list stays empty, and FillResolutionList shows
        // its single placeholder item.
        if (check.usable || !lists.shown.empty()) {
            // CompleteWindowModes may reset the size to 800 x 600, so it gets a copy in its signed
            // type, which is written back.
            screen_size_t size{static_cast<std::int32_t>(stored.width), static_cast<std::int32_t>(stored.height)};
            CompleteWindowModes(lists.shown, check.desktop, presentParameters.BackBufferFormat, StandardSize(), size);
            stored.width = static_cast<std::uint32_t>(size.width);
            stored.height = static_cast<std::uint32_t>(size.height);
        }
        return;
    }
    lists.shown = lists.fullScreen;
    const bool present = std::any_of(lists.shown.begin(), lists.shown.end(), [&](const display_mode_t& m) {
        return m.width == stored.width && m.height == stored.height && m.refreshRate == stored.refreshRate &&
               m.adapter == stored.adapter;
    });
    if (!present) {
        // The format isn't copied: stored keeps the back buffer format that IsStoredMode compares,
        // even when the result is the desktop's own size.
        const display_mode_t nearest = NearestFullScreenMode(lists.shown, stored, check.desktop);
        stored.width = nearest.width;
        stored.height = nearest.height;
        stored.refreshRate = nearest.refreshRate;
        stored.adapter = nearest.adapter;
    }
}

void ReadSwitches(const device_check_t& check)
{
    auto& s = app::LauncherSettings();
    std::uint32_t fullScreen = MainDword(u"Fullscreen", 0);
    // Only a usable device can force this; when the check failed, the stored choice stands. The
    // registry value isn't changed here.
    if (check.usable && !check.windowed) fullScreen = 1;
    lists.windowed = fullScreen == 0;
    s.hwCursor = static_cast<std::int32_t>(MainDword(u"HWCursor", 1));
    s.shaderEnable = static_cast<std::int32_t>(MainDword(u"ShaderEnable", 1));
    s.wheelEnable = static_cast<std::int32_t>(MainDword(u"WheelEnable", 1));
    if (!d3d9On12Available) mainSettings.D3D9On12 = 0;
}

// Window, swap effect, adapter; colour, depth, interval and multisampling follow the device's
// own derivation for that window mode.
void DeriveDeviceParameters()
{
    presentParameters.Windowed = lists.windowed ? 1 : 0;
    const bool flip = (d3dApplication->caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) != 0;
    presentParameters.SwapEffect = flip ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    RefreshPresentParameters();
}

}  // namespace

const display_lists_t& DisplayLists() { return lists; }

display_adapters_t SystemDisplayAdapters()
{
    // Without Direct3D the count is 0 and both functions are empty, which EnumerateDisplayModes
    // turns into an empty list.
    display_adapters_t adapters;
    if (d3dApplication == nullptr || d3dApplication->d3d == nullptr) return adapters;
    IDirect3D9Ex* d3d = d3dApplication->d3d;
    adapters.count = d3d->GetAdapterCount();
    // The function keeps a bare pointer to the Direct3D object, so it must not be called after
    // that object is released.
    adapters.modes = [d3d](std::uint32_t adapter, D3DFORMAT format) {
        std::vector<D3DDISPLAYMODE> modes;
        D3DDISPLAYMODE m{};
        for (std::uint32_t i = 0; SUCCEEDED(d3d->EnumAdapterModes(adapter, format, i, &m)); ++i) modes.push_back(m);
        return modes;
    };
    adapters.monitor_rect = [](std::uint32_t) {
        RECT rect{};
        win::GetMonitorRect(win::MonitorFromRect(RECT{}, MONITOR_DEFAULTTOPRIMARY), rect);
        return rect;
    };
    return adapters;
}

void RefreshDisplaySettings(HWND page)
{
    const device_check_t check = CheckDevice();
    // Runs before the null test, so the switches and lists.windowed are refreshed even without
    // Direct3D; the mode lists then keep their old contents.
    ReadSwitches(check);
    if (d3dApplication == nullptr || d3dApplication->d3d == nullptr) return;
    DeriveDeviceParameters();
    if (page) {
        FillChoiceList(page, kDrawModeList, {85, 86, 87}, MainDword(u"DrawMode", 0));
        FillSwitches(page, check);
    }
    display_mode_t stored = StoredMode(check, d3dApplication->d3d->GetAdapterCount());
    stored.format = lists.windowed ? check.desktop.Format : presentParameters.BackBufferFormat;
    BuildLists(check, stored);
    // Set before the list is filled: FillResolutionList replaces the size only for a matching
    // item, so a stored mode that isn't listed still gives the device its size.
    SetAspect({static_cast<std::int32_t>(stored.width), static_cast<std::int32_t>(stored.height)});
    presentParameters.FullScreen_RefreshRateInHz = lists.windowed ? 0 : stored.refreshRate;
    FillResolutionList(page, stored);
    presentParameters.BackBufferWidth = static_cast<std::uint32_t>(screenWidth);
    presentParameters.BackBufferHeight = static_cast<std::uint32_t>(screenHeight);
    if (!page) return;
    FillChoiceList(page, kFieldReduceList, {90, 91, 92}, MainDword(u"FieldReduce", 0));
    FillChoiceList(page, kCharReduceList, {90, 91, 92}, MainDword(u"CharReduce", 0));
    const bool autoDepth = presentParameters.EnableAutoDepthStencil != 0;
    win::EnableDlgItem(page, kDepthFormatCaption, autoDepth);
    win::EnableDlgItem(page, kDepthFormatList, autoDepth);
    // Filled only while Direct3D manages the depth buffer itself; otherwise the list is just
    // greyed out.
    if (autoDepth) FillDepthList(page, presentParameters.BackBufferFormat, MainDword(u"DepthFormat", 0));
}

}  // namespace rothmel::launcher
