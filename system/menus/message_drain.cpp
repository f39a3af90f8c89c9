/*
 * Empties ranges of the main window's queued input with one shared loop, and queues a mouse move
 * only when the pointer's position can be read and converted to client coordinates.
 */
#include "system/menus/message_drain.h"

#include "app/main_window.h"
#include "app/shell_services.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"

namespace rothmel::sysmenu {
namespace {

constexpr UINT kFirstKeyMessage = 0x0100;     // WM_KEYDOWN
constexpr UINT kLastKeyMessage = 0x0109;      // WM_UNICHAR
constexpr UINT kFirstButtonMessage = 0x0201;  // WM_LBUTTONDOWN
constexpr UINT kLastButtonMessage = 0x020E;   // WM_MOUSEHWHEEL

void Drain(UINT first, UINT last)
{
    MSG msg;
    while (win::PeekMessage(msg, mainWindow, first, last, PM_REMOVE)) {
        // PeekMessage hands out WM_QUIT whatever range is asked for, so it can turn up here.
        // Returning right after posting it again matters, because the loop would otherwise keep
        // fetching the same message.
        if (msg.message == WM_QUIT) {
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
    }
}

}  // namespace

void DrainKeyMessages() { Drain(kFirstKeyMessage, kLastKeyMessage); }

void DrainMouseMessages() { Drain(kFirstButtonMessage, kLastButtonMessage); }

void PostMouseMove(HWND window)
{
    POINT at{};
    if (!win::GetCursorPos(at) || !win::ScreenToClient(window, at)) return;
    win::PostMessage(window, WM_MOUSEMOVE, GetMouseKeyState(), MAKELPARAM(at.x, at.y));
}

void ResyncInput() { app::CallIf(app::ShellServices().devices.reset_state, false); }

}  // namespace rothmel::sysmenu
