/*
 * Creates the game's window, places it and switches it between mode 0 (windowed), 1 (exclusive
 * full screen) and 2 (borderless over creationMonitorRect). A switch runs through _ChangeScreen,
 * which sets the present parameters, lets ApplyWindowMode restyle and place the window, resets the
 * device and then corrects the position. Graphics and input are reached through ShellServices,
 * with a fallback value for each question asked. The window's place travels through the WindowRect
 * setting, read back by InitialWindowPosition. CreateMainWindow has to come first, since it sets
 * the mainWindow handle that the mode and position functions work on.
 */
#include "app/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/platform_services.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/registry_settings.h"
#include "platform/win/window_system.h"

using namespace rothmel;
using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::ShellServices;

std::int32_t screenWidth = 1280;
std::int32_t screenHeight = 720;
double screenAspect = 16.0 / 9.0;
std::uint8_t windowedMode = 1;
std::uint8_t windowReady = 0;
HWND mainWindow = nullptr;
RECT creationMonitorRect;

namespace {

constexpr DWORD windowedExStyle = WS_EX_APPWINDOW;
constexpr DWORD fullScreenExStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;

// The setting holds left, top, right and bottom as four 32-bit integers. A missing value, or one
// of another size, counts as no stored position and leaves rect as it was.
bool ReadWindowRect(RECT& rect)
{
    std::int32_t values[4] = {};
    std::uint32_t bytes = 0;
    if (!ReadRegistryValue(u"main", u"WindowRect", values, sizeof values, &bytes) || bytes != sizeof values)
        return false;
    rect = RECT{values[0], values[1], values[2], values[3]};
    return true;
}

void WriteWindowRect(const RECT& rect)
{
    std::int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    WriteRegistryValue(u"main", u"WindowRect", REG_BINARY, values, sizeof values);
}

// Where a window of that size goes: the stored position, else centred on the primary screen.
POINT InitialWindowPosition(std::int32_t width, std::int32_t height)
{
    RECT stored;
    // Only the stored corner is used; the size comes from the caller. With nothing stored, a 1300
    // wide frame on a 1920 wide screen starts at x = 310. The result can lie off the screen, so
    // the callers limit it.
    if (ReadWindowRect(stored)) return POINT{stored.left, stored.top};
    return POINT{(win::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (win::GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

bool DeviceFullScreen()
{
    auto& g = ShellServices().graphics;
    return CallOr(g.has_device, false) && CallOr(g.device_full_screen, false);
}

}  // namespace

ScreenModeCandidate MakeScreenModeCandidate(std::int32_t width, std::int32_t height)
{
    ScreenModeCandidate c;
    c.width = width;
    c.height = height;
    c.aspect = double(width) / double(height);
    // The largest factor at which a 1280 x 720 picture still fits in both directions.
    c.scale = std::min(width / 1280.0, height / 720.0);
    // The 0.1 lets a size just short of a whole factor count as that factor: scale 1.95 gives 2,
    // but 1.5 gives 1.
    c.wholeScale = static_cast<std::int32_t>(std::floor(c.scale + 0.1));
    // The mode's area over the area of the scaled picture: 1 for an exact 16:9 size, more when
    // space is left over. 2560 x 1600 has scale 2 and fill 1600 / 1440, about 1.11.
    c.fill = double(width) * double(height) / std::max(2.220446049250313e-16, (c.scale * 1280) * (c.scale * 720));
    return c;
}

std::pair<std::int32_t, std::int32_t> ChooseScreenSize(std::int32_t desktopWidth, std::int32_t desktopHeight,
                                                       const std::vector<std::pair<std::int32_t, std::int32_t>>& modes)
{
    if (desktopWidth < 2560) return {1280, 720};
    // The set drops repeated sizes and sorts by width, then height, so the result does not depend
    // on the order of the list.
    std::set<std::pair<std::int32_t, std::int32_t>> distinct(modes.begin(), modes.end());
    std::vector<ScreenModeCandidate> candidates;
    for (auto [w, h] : distinct) {
        // A mode has to be smaller than the desktop in both directions; an equal width or height
        // is enough to drop it.
        if (w >= desktopWidth || h >= desktopHeight || w <= 1280) continue;
        auto c = MakeScreenModeCandidate(w, h);
        if (c.wholeScale > 1) candidates.push_back(c);
    }
    // Keeps the candidates whose scale is nearest to a multiple of 0.5, widening the tolerance
    // until at least one fits. Scales 2.0 and 2.2 lie 0 and 0.2 away, so the first pass keeps just
    // 2.0. The distance cannot exceed 0.25, so a list with entries is never emptied here.
    for (double t = 0.05; t <= 0.5 + 1e-9; t += 0.05) {
        auto near = [t](const ScreenModeCandidate& c) {
            return std::fabs(std::round(2 * c.scale) * 0.5 - c.scale) <= t;
        };
        auto split = std::stable_partition(candidates.begin(), candidates.end(), near);
        if (split != candidates.begin()) {
            candidates.erase(split, candidates.end());
            break;
        }
    }
    if (candidates.empty()) return {1280, 720};
    std::int32_t best = 0;
    for (auto& c : candidates) best = std::max(best, c.wholeScale);
    const ScreenModeCandidate* chosen = nullptr;
    // Among the largest whole scales the lowest fill wins, and on a tie the smaller size, which
    // comes first. On a 3840 x 2160 desktop, 2560 x 1440 and 3200 x 1800 both have whole scale 2
    // and fill 1, so 2560 x 1440 is chosen.
    for (auto& c : candidates)
        if (c.wholeScale == best && (!chosen || c.fill < chosen->fill)) chosen = &c;
    return {chosen->width, chosen->height};
}

std::pair<std::int32_t, std::int32_t> GetScreenSize()
{
    static std::pair<std::int32_t, std::int32_t> lastDesktop{-1, -1};
    static std::pair<std::int32_t, std::int32_t> lastResult{1280, 720};
    std::pair desktop{win::GetSystemMetrics(SM_CXSCREEN), win::GetSystemMetrics(SM_CYSCREEN)};
    // The modes are listed again only when the primary screen's size has changed since the last
    // call; the -1 start values make the first call do it.
    if (desktop == lastDesktop) return lastResult;
    std::vector<std::pair<std::int32_t, std::int32_t>> modes;
    win::display_mode_t mode;
    for (int i = 0; i < 1000 && win::EnumDisplaySettings(i, mode); ++i) modes.emplace_back(mode.width, mode.height);
    lastResult = ChooseScreenSize(desktop.first, desktop.second, modes);
    lastDesktop = desktop;
    return lastResult;
}

std::int32_t ClampWindowCoordinate(std::int32_t value, std::int32_t low, std::int32_t high)
{
    // With low 0 and high -80, for a window 80 too wide, the result is 0 for any value, so the
    // left or top edge stays in view.
    return std::max(low, std::min(value, high));
}

// Returns null and leaves mainWindow unchanged when a window of this class and title already
// exists, or when the class or the window cannot be made.
HWND CreateMainWindow()
{
    // One copy of the game at a time: start-up took the lock before anything was written.
    if (win::FindWindow(mainWindowClass, GetProductTitle())) {
        if (debugLogEnabled) LogLineIfEnabled("CreateMainWindow: another instance is running");
        return nullptr;
    }
    win::UnregisterClass(mainWindowClass);
    if (!win::RegisterClass(win::window_class_t{mainWindowClass, MainWndProc, CS_DBLCLKS})) {
        if (debugLogEnabled) LogLineIfEnabled(HResultToName(E_FAIL));
        return nullptr;
    }
    // The empty rectangle lies at the origin, so this picks the display there or the nearest one.
    HMONITOR monitor = win::MonitorFromRect(RECT{}, MONITOR_DEFAULTTONEAREST);
    win::GetMonitorRect(monitor, creationMonitorRect);
    RECT frame{0, 0, screenWidth, screenHeight};
    AdjustWindowRectForDpi(frame, windowedStyle, false, windowedExStyle, win::GetMonitorDpi(monitor));
    const std::int32_t width = RectWidth(frame), height = RectHeight(frame);
    POINT at = InitialWindowPosition(width, height);
    at.x = std::min(std::max(at.x, creationMonitorRect.left), creationMonitorRect.right - width);
    at.y = std::min(std::max(at.y, creationMonitorRect.top), creationMonitorRect.bottom - height);
    HWND window = win::CreateWindowEx(windowedExStyle, mainWindowClass, u"", windowedStyle, at.x, at.y, width,
                                      height, nullptr);
    if (!window) {
        if (debugLogEnabled) LogLineIfEnabled(HResultToName(E_FAIL));
        return nullptr;
    }
    // When the device presents full screen, the adapter's display replaces the one found at the
    // origin, and borderless mode later covers that display.
    if (!CallOr(ShellServices().graphics.present_windowed, true)) {
        RECT adapterMonitor;
        if (CallOr(ShellServices().graphics.adapter_monitor, false, adapterMonitor))
            creationMonitorRect = adapterMonitor;
    }
    mainWindow = window;
    win::ShowWindow(window, SW_SHOW);
    win::SetCursor(nullptr);
    return window;
}

// Expects the present parameters to be set already: mode 1 with windowed parameters still gives a
// window, while mode 2 never does.
void ApplyWindowMode(int mode)
{
    auto& g = ShellServices().graphics;
    windowedMode = (mode != 2 && CallOr(g.present_windowed, true)) ? 1 : 0;
    win::SetWindowLong(mainWindow, GWL_STYLE, windowedMode ? windowedStyle : fullScreenStyle);
    win::SetWindowLong(mainWindow, GWL_EXSTYLE, windowedMode ? windowedExStyle : fullScreenExStyle);
    win::SetMenu(mainWindow, windowedMode != 0);
    RECT rect{0, 0, screenWidth, screenHeight};
    if (windowedMode) {
        // The menu bar is counted in the frame, so the client area keeps the full screen size.
        AdjustMainWindowRect(rect, windowedStyle, true, windowedExStyle);
        const std::int32_t width = RectWidth(rect), height = RectHeight(rect);
        POINT at = InitialWindowPosition(width, height);
        // On a 1920 wide primary screen a 1290 wide frame may start at 0 to 630, so a stored 900
        // becomes 630. The corrected rectangle is stored at once, and RestoreWindowPosition starts
        // from it.
        at.x = ClampWindowCoordinate(at.x, 0, win::GetSystemMetrics(SM_CXSCREEN) - width);
        at.y = ClampWindowCoordinate(at.y, 0, win::GetSystemMetrics(SM_CYSCREEN) - height);
        rect = RECT{at.x, at.y, at.x + width, at.y + height};
        WriteWindowRect(rect);
    } else if (mode == 2) {
        rect = creationMonitorRect;
    } else if (mode == 1) {
        RECT monitor{0, 0, screenWidth, screenHeight};
        CallOr(g.adapter_monitor, false, monitor);
        rect = RECT{monitor.left, monitor.top, monitor.left + screenWidth, monitor.top + screenHeight};
    }
    CallIf(g.refresh_present_parameters);
    // The topmost state needs its own call because the next one passes SWP_NOZORDER.
    // SWP_FRAMECHANGED there makes the frame follow the styles set above.
    win::SetWindowPos(mainWindow, windowedMode ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                      SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
    win::SetWindowPos(mainWindow, nullptr, rect.left, rect.top, RectWidth(rect), RectHeight(rect),
                      SWP_NOZORDER | SWP_FRAMECHANGED);
    win::SetWindowFullScreen(mainWindow, windowedMode ? 0 : mode == 2 ? 2 : 1);
    win::ShowWindow(mainWindow, SW_SHOWNORMAL);
    win::SetForegroundWindow(mainWindow);
    if (!windowedMode && mode == 2)
        win::SetWindowPos(mainWindow, nullptr, rect.left, rect.top, RectWidth(rect), RectHeight(rect),
                          SWP_NOZORDER | SWP_FRAMECHANGED);
}

void RestoreWindowPosition()
{
    if (!windowedMode) return;
    RECT frame;
    if (!win::GetWindowRect(mainWindow, frame)) return;
    const std::int32_t width = RectWidth(frame), height = RectHeight(frame);
    RECT monitor{0, 0, win::GetSystemMetrics(SM_CXSCREEN), win::GetSystemMetrics(SM_CYSCREEN)};
    win::GetMonitorRect(win::MonitorFromRect(frame, MONITOR_DEFAULTTONEAREST), monitor);
    POINT at = InitialWindowPosition(width, height);
    // The limits are those of the display the window is on, or nearest to, while ApplyWindowMode
    // uses the primary screen.
    at.x = ClampWindowCoordinate(at.x, monitor.left, monitor.right - width);
    at.y = ClampWindowCoordinate(at.y, monitor.top, monitor.bottom - height);
    win::SetWindowPos(mainWindow, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void SaveWindowRect()
{
    // A full-screen, minimised or hidden window would overwrite the last useful windowed position,
    // so none of these is stored.
    if (!windowReady || !windowedMode || win::IsIconic(mainWindow) || !win::IsWindowVisible(mainWindow)) return;
    RECT rect;
    if (win::GetWindowRect(mainWindow, rect)) WriteWindowRect(rect);
}

void MoveToAdapterMonitor()
{
    auto& g = ShellServices().graphics;
    if (CallOr(g.has_application, false) && DeviceFullScreen()) {
        RECT monitor, frame;
        // The device is reset only if the window really had to move to the adapter's display.
        if (CallOr(g.adapter_monitor, false, monitor) && win::GetWindowRect(mainWindow, frame) &&
            (frame.left != monitor.left || frame.top != monitor.top)) {
            win::SetWindowPos(mainWindow, nullptr, monitor.left, monitor.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            CallIf(g.reset);
        }
    }
    // The menu bar is drawn by the game; swapping it out and back only refreshes its state.
    bool attached = win::HasMenu(mainWindow);
    win::SetMenu(mainWindow, false);
    win::SetMenu(mainWindow, attached);
}

bool _ChangeScreen(int mode)
{
    auto& g = ShellServices().graphics;
    // Borderless mode is entered only from a full-screen device; otherwise mode 2 turns into 0
    // here, and the rest of the function sees 0.
    if (mode == 2 && !DeviceFullScreen()) mode = 0;
    if (DeviceFullScreen() && win::HasMenu(mainWindow)) {
        ShowHardwareCursor(true, false);
        win::SetMenu(mainWindow, false);
        EnableDialogBox(false);
        if (!CallOr(g.can_switch_mode, true)) return false;
    }
    constexpr HRESULT deviceLost = MakeHResult(0x88760868u);
    // A lost device cannot be reset yet, so the switch stops before the input, the present
    // parameters and the window styles are touched.
    if (CallOr(g.test_cooperative_level, S_OK) == deviceLost) return false;
    CallIf(ShellServices().devices.set_acquire, false);
    const bool wasWindowed = CallOr(g.present_windowed, true);
    const std::int32_t width = mode == 2 ? RectWidth(creationMonitorRect) : screenWidth;
    const std::int32_t height = mode == 2 ? RectHeight(creationMonitorRect) : screenHeight;
    // Has to precede ApplyWindowMode, which reads present_windowed. For the device borderless
    // counts as windowed, so only mode 1 passes false.
    CallIf(g.set_present_mode, mode != 1, width, height);
    ApplyWindowMode(mode);
    // If the reset fails, the earlier present mode is set again and a request stays in
    // screenChangeRequest: 1 for either full-screen mode, -1 for windowed.
    if (FAILED(CallOr(g.reset, S_OK))) {
        CallIf(g.set_present_mode, wasWindowed, screenWidth, screenHeight);
        screenChangeRequest = mode != 0 ? 1 : -1;
        return false;
    }
    RestoreWindowPosition();
    MoveToAdapterMonitor();
    EnableDialogBox(true);
    EnableDialogBox(false);
    win::InvalidateRect(nullptr);
    // The input devices were given up before the switch; this message is posted to get them back,
    // if input exists at all.
    if (CallOr(ShellServices().devices.input_exists, false))
        win::PostMessage(mainWindow, WM_APP_REACQUIRE_INPUT, 0, 0);
    return true;
}

// Both full-screen kinds have windowedMode 0, so either one goes back to the window.
bool ToggleScreenMode() { return _ChangeScreen(windowedMode ? 1 : 0); }

bool IsExclusiveFullScreen()
{
    return !windowedMode && CallOr(ShellServices().graphics.adapter, 0) == 0;
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle, int)
{
    // Decorations come from the window manager at its own scale; the DPI changes nothing here.
    return win::AdjustWindowRectEx(rect, style, hasMenu, exStyle);
}

bool AdjustMainWindowRect(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle)
{
    return AdjustWindowRectForDpi(rect, style, hasMenu, exStyle,
                                  win::GetMonitorDpi(win::MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONULL)));
}
