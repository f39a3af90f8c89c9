/*
 * Runs the main window's messages through a chain in which the first handler to claim a message
 * ends it: the disguise filter, the input devices, BeforeChain, the legacy menus, the top process
 * and finally AfterChain. The handlers share flags for activity, freezing and closing. A close
 * normally travels as WM_CLOSE, a question to the player, WM_APP_DESTROY, DestroyNow and then
 * WM_DESTROY, which posts the quit message. Dialogs asked for by message run inside AfterChain,
 * bracketed by EnableDialogBox.
 */
#include "app/window_procedure.h"

#include <cstring>
#include <strings.h>

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/startup_dialogs.h"
#include "base/debug_log.h"
#include "base/registry_settings.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"

using namespace rothmel;
using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::DisguiseActive;
using rothmel::app::ShellServices;

std::int32_t appActive = 0;
std::uint8_t closeRequested = 0;
std::int32_t quitting = 0;
std::uint8_t windowDestroyed = 0;
std::int32_t clickActivated = 0;
char typedKeys[80] = {};
std::int32_t fpsOverlayOn = 0;

namespace {

void UnfreezeUnlessDisguised()
{
    // An active disguise keeps the freeze, so leaving a menu or ending a window move does not set
    // the game running behind it.
    if (!DisguiseActive()) timeFrozen = 0;
}

void ResetInput(bool clear) { CallIf(ShellServices().devices.reset_state, clear); }

void OnActivation(HWND window, bool active)
{
    auto& s = ShellServices();
    if (!CallOr(s.graphics.has_application, false)) return;
    if (!windowedMode) {
        // A closing full-screen window is neither shown nor minimised again, and the activity and
        // freeze flags stay as they are.
        if (closeRequested) return;
        if (active) {
            win::ShowWindow(window, SW_SHOW);
        } else {
            int show = DisguiseActive() ? CallOr(s.menus.disguise_show_command, SW_SHOWMINIMIZED) : SW_SHOWMINIMIZED;
            win::ShowWindow(window, show);
        }
    }
    // A window without the focus still counts as active when it is windowed, not minimised and
    // PauseInactive is 0.
    appActive = (active || (windowedMode && mainSettings.PauseInactive == 0 && !win::IsIconic(window)))
                    ? 1
                    : 0;
    // The stored value is 1 only while the game keeps running without the focus; gaining the focus
    // or pausing writes 0.
    WriteRegistryDword(!active && appActive ? 1 : 0, u"main", u"SafetyPause");
    if (!appActive)
        timeFrozen = 1;
    else
        UnfreezeUnlessDisguised();
    // Music and scene sounds follow the freeze, not the focus: with a disguise up, an active
    // window can still be frozen. These calls must therefore come after timeFrozen is settled.
    CallIf(s.devices.pause_music, timeFrozen != 0);
    CallIf(s.script.pause_scene_sounds, timeFrozen != 0);
    // The devices follow the focus alone, so a game running in the background does not hold them.
    CallIf(s.devices.set_acquire, active);
    if (active) ResetInput(false);
}

void RefitFrame(HWND window)
{
    if (!windowedMode) return;
    RECT wanted{0, 0, screenWidth, screenHeight};
    AdjustMainWindowRect(wanted, windowedStyle, true, WS_EX_APPWINDOW);
    RECT now;
    win::GetWindowRect(window, now);
    // Compares outer sizes, frame included, and resizes only on a difference. SWP_NOMOVE makes the
    // system ignore the two zeros, so the window keeps its position.
    if (RectWidth(now) != RectWidth(wanted) || RectHeight(now) != RectHeight(wanted))
        win::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, RectWidth(wanted), RectHeight(wanted),
                          SWP_NOMOVE | SWP_FRAMECHANGED);
    if (DisguiseActive()) CallIf(ShellServices().menus.disguise_relayout);
}

// The pointer leaving the window through its top edge is reported above it: only the top row of
// the client area itself counts.
bool OnTopRowOfGameArea(HWND window, std::int32_t x, std::int32_t y)
{
    RECT client{};
    return y == 0 && win::GetClientRect(window, client) && x >= client.left && x < client.right;
}

void OnMouseMove(HWND window, LPARAM lParam)
{
    // The index may be negative or past the table's end, so it is checked before use; in those
    // cases the pointer is left alone.
    if (!cursorTable.empty() && cursorIndex >= 0 && cursorIndex < std::int32_t(cursorTable.size()) &&
        !cursorTable[cursorIndex].SystemArrow())
        win::SetCursor(nullptr);
    // A negative key state means the button is down. A held button suppresses the popup, so
    // dragging to the top edge does not open it.
    const bool buttonHeld = win::GetAsyncKeyState(vk::LBUTTON) < 0 || win::GetAsyncKeyState(vk::RBUTTON) < 0;
    if (OnTopRowOfGameArea(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) && !buttonHeld &&
        !CallOr(ShellServices().menus.window_menu_open, false) &&
        (!DisguiseActive() || mainSettings.FullScreenDisguiseType == 1)) {
        BuildTopEdgePopup();
        // Posted rather than opened here, so that this mouse message is finished before the menu
        // command runs.
        win::PostMessage(window, WM_COMMAND, MAKEWPARAM(cmdOpenTopEdgePopup, 0), 0);
    }
}

// Handling before the legacy menus and the top process see the message. True with a result
// ends the message there.
bool BeforeChain(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Cases that return true without setting a result therefore answer 0.
    result = 0;
    switch (message) {
    case WM_CREATE:
        closeRequested = 0;
        win::SetWindowText(window, GetProductTitle());
        return false;
    case WM_DESTROY: closeRequested = 1; return false;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED) {
            // The activation is sent, so it completes within this message; the refit is posted and
            // runs after the size change has been handled.
            win::SendMessage(window, WM_APP_ACTIVATION, 1, 0);
            win::PostMessage(window, WM_APP_REFIT_FRAME, 0, 0);
        } else if (wParam == SIZE_MINIMIZED) {
            win::SendMessage(window, WM_APP_ACTIVATION, 0, 0);
        }
        return false;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_CLICKACTIVE) clickActivated = 1;
        if ((LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) && !DisguiseActive())
            CloseIme(window);
        return false;
    case WM_ACTIVATEAPP: win::SendMessage(window, WM_APP_ACTIVATION, wParam, 0); return false;
    case WM_GETMINMAXINFO:
        // The default limits would hold the window to about the size of the desktop; lifting them
        // lets it take a larger game size.
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
            info->ptMaxSize = POINT{0x7FFFFFFF, 0x7FFFFFFF};
            info->ptMaxTrackSize = POINT{0x7FFFFFFF, 0x7FFFFFFF};
        }
        return true;
    case WM_SETCURSOR:
        if (CallOr(ShellServices().graphics.use_hardware_cursor, false)) {
            ShowHardwareCursor(false, false);
            win::SetCursor(win::LoadArrowCursor());
        }
        // Ends the message even without a hardware cursor; otherwise the default procedure would
        // put the class cursor back.
        return true;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing: 0xF012 becomes 0xF010, SC_MOVE.
        WPARAM command = wParam & 0xFFF0;
        if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return true;
        // A visible full-screen window accepts only closing and the mouse menu, so system commands
        // cannot move, resize or minimise it.
        if (!windowedMode && win::IsWindowVisible(window) && !win::IsIconic(window) && command != SC_CLOSE &&
            command != SC_MOUSEMENU)
            return true;
        return false;
    }
    case WM_MOUSEMOVE: OnMouseMove(window, lParam); return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!clickActivated) return false;
        clickActivated = 0;
        ResetInput(timeFrozen != 0);
        return true;
    // The system runs its own loop while the player drags the frame; time stands still until
    // WM_EXITSIZEMOVE.
    case WM_ENTERSIZEMOVE: timeFrozen = 1; return false;
    case WM_EXITSIZEMOVE: UnfreezeUnlessDisguised(); return false;
    case WM_IME_NOTIFY:
        if (wParam == IMN_OPENSTATUSWINDOW || wParam == IMN_SETOPENSTATUS)
            win::PostMessage(window, WM_APP_CLOSE_IME, 0, 0);
        return false;
    case WM_DPICHANGED: win::PostMessage(window, WM_APP_REFIT_FRAME, 0, 0); return false;
    // Returning false lets the message travel on to AfterChain, which destroys the window;
    // handlers in between already see the flag set.
    case WM_APP_DESTROY: closeRequested = 1; return false;
    case WM_APP_REFIT_FRAME: RefitFrame(window); return false;
    case WM_APP_ACTIVATION: OnActivation(window, wParam != 0); return false;
    case WM_APP_REACQUIRE_INPUT:
        if (CallOr(ShellServices().devices.input_exists, false))
            win::SetTimer(nullptr, 0, 10, ReacquireInputTimer);
        return true;
    case WM_APP_CLOSE_IME:
        if (!DisguiseActive()) CloseIme(window);
        result = 1;
        return true;
    default: return false;
    }
}

void ShowMessageBoxRequest(HWND window, LPARAM lParam)
{
    // Takes ownership of the posted copy at once, so it is freed on every way out, after the
    // dialog has closed.
    std::unique_ptr<MessageBoxRequest> request(reinterpret_cast<MessageBoxRequest*>(lParam));
    if (!request) return;
    EnableDialogBox(true);
    int answer = win::MessageBox(request->owner, request->text, request->caption, request->type);
    EnableDialogBox(false);
    if (answer == request->closingAnswer) win::PostMessage(window, WM_APP_DESTROY, 0, 0);
}

void DestroyNow(HWND window)
{
    closeRequested = 1;
    quitting = 1;
    // The rectangle is saved before hiding and destroying, and from a restored, visible window,
    // because a minimised one does not report its normal place.
    if (windowedMode && windowReady) {
        if (win::IsIconic(window)) win::ShowWindow(window, SW_RESTORE);
        if (!win::IsWindowVisible(window)) win::ShowWindow(window, SW_SHOWNA);
        SaveWindowRect();
    }
    win::ShowWindow(window, SW_HIDE);
    // Destroying sends WM_DESTROY back through MainWndProc, where AfterChain posts the quit
    // message.
    win::DestroyWindow(window);
}

void OnClose(HWND window)
{
    auto& m = ShellServices().menus;
    if (DisguiseActive()) {
        // Answer 1 keeps the window open and 2 goes on to the ordinary question. Any other answer
        // destroys the window at once, including the 0 used when no handler is set.
        int answer = CallOr(m.disguise_close, 0);
        if (answer == 1) {
            closeRequested = 0;
            return;
        }
        if (answer != 2) {
            DestroyNow(window);
            return;
        }
    }
    // The window is brought back into view first, so that the question does not appear over a
    // minimised or hidden one.
    if (win::IsIconic(window)) win::ShowWindow(window, SW_RESTORE);
    if (!win::IsWindowVisible(window)) win::ShowWindow(window, SW_SHOWNA);
    // Without the system menus there is nobody to ask: the close goes through at once.
    if (m.confirm_quit)
        m.confirm_quit();
    else
        win::PostMessage(window, WM_APP_DESTROY, 0, 0);
    // A posted WM_APP_DESTROY is still waiting at this point and sets the flag again when it
    // arrives.
    closeRequested = 0;
}

void SleepOnMainThread(HWND window, WPARAM milliseconds, LPARAM whileForeground)
{
    if (!whileForeground) {
        win::Sleep(static_cast<DWORD>(milliseconds));
        return;
    }
    // Rounds up to steps of 80 ms: 200 gives (200 + 79) / 80 = 3 rounds, or 240 ms. The foreground
    // is checked before each step, so losing it ends the wait early.
    for (WPARAM round = 0; round < (milliseconds + 79) / 80; ++round) {
        if (win::GetForegroundWindow() != window) break;
        win::Sleep(80);
    }
}

void AppendTypedKey(char c)
{
    std::size_t length = std::strlen(typedKeys);
    // With 79 characters stored, the move shifts 78 of them and the terminator down by one,
    // dropping the oldest. The new character then lands at index 78 and the terminator at 79, the
    // last byte.
    if (length >= 79) {
        std::memmove(typedKeys, typedKeys + 1, length);
        length = std::strlen(typedKeys);
    }
    typedKeys[length] = c;
    typedKeys[length + 1] = '\0';
}

LRESULT AfterChain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& s = ShellServices();
    switch (message) {
    case WM_DESTROY:
        windowDestroyed = 1;
        quitting = 1;
        DestroyTopEdgePopup();
        win::PostQuitMessage(0);
        return win::DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT:
        // Paint messages that arrive before the main loop has started draw nothing.
        if (loopStarted) RenderFrameTwice(false);
        return 0;
    case WM_CLOSE: OnClose(window); return 0;
    case WM_KEYDOWN:
        // Pause toggles the freeze and drops a single step still pending. Space acts only while
        // frozen: it lets time run with singleStepRequest set, and nothing in this procedure
        // freezes it again.
        if (wParam == vk::PAUSE && !DisguiseActive()) {
            singleStepRequest = 0;
            timeFrozen = !timeFrozen;
            return 0;
        }
        if (wParam == vk::SPACE && timeFrozen && !DisguiseActive()) {
            singleStepRequest = 1;
            timeFrozen = 0;
            return 0;
        }
        return win::DefWindowProc(window, message, wParam, lParam);
    case WM_KEYUP:
        // Handled on release because Windows reports Print Screen to a window with a key-up and no
        // key-down.
        if (wParam == vk::SNAPSHOT && win::GetAsyncKeyState(vk::SHIFT) < 0) {
            if (debugLogEnabled) LogText(nullptr, true);
            CallIf(s.script.dump_save_state);
        }
        return 0;
    case WM_CHAR: AppendTypedKey(static_cast<char>(wParam & 0xFF)); return 0;
    case WM_INITMENUPOPUP: ApplyMenuStates(static_cast<int>(wParam)); return 0;
    case WM_ENTERMENULOOP:
        timeFrozen = 1;
        CallIf(s.devices.set_acquire, false);
        return 0;
    case WM_EXITMENULOOP:
        UnfreezeUnlessDisguised();
        ResetInput(true);
        return 0;
    case WM_COMMAND: return HandleMenuCommand(window, wParam, lParam);
    case WM_APP_DESTROY: DestroyNow(window); return 0;
    case WM_APP_SLEEP: SleepOnMainThread(window, wParam, lParam); return 0;
    case WM_APP_MESSAGE_BOX: ShowMessageBoxRequest(window, lParam); return 0;
    case WM_APP_SCREEN_SWITCH_FAILED: {
        EnableDialogBox(true);
        int answer = ShowScreenSwitchErrorDialog(lParam);
        EnableDialogBox(false);
        if (answer == IDNO) win::PostMessage(window, WM_APP_DESTROY, 0, 0);
        return 0;
    }
    case WM_APP_TEXT_ENTRY: {
        // lParam is the address of the requester's shared pointer. The local copy keeps the
        // request alive until state 3 is written, even if the slot is emptied while the entry is
        // open.
        auto* slot = reinterpret_cast<std::shared_ptr<INPUTTEXTINFO>*>(lParam);
        if (slot && *slot) {
            auto request = *slot;
            request->state = 1;
            EnableDialogBox(true);
            CallIf(s.script.run_text_entry, lParam);
            EnableDialogBox(false);
            request->state = 3;
        }
        return 0;
    }
    default: return win::DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

bool PostMessageBoxRequest(const MessageBoxRequest& request)
{
    auto* copy = new MessageBoxRequest(request);
    // After a successful post the copy belongs to the main thread, which may already have freed
    // it, so it must not be touched here. A failed post leaves it with this function.
    if (win::PostMessage(mainWindow, WM_APP_MESSAGE_BOX, 0, reinterpret_cast<LPARAM>(copy))) return true;
    delete copy;
    return false;
}

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& s = ShellServices();
    // The conventions differ along the chain: the disguise filter and a process's OnMessage claim
    // a message by returning 0, the other hooks by returning true.
    if (DisguiseActive() && s.menus.disguise_filter && s.menus.disguise_filter(window, message, wParam, lParam) == 0)
        return 0;
    if (CallOr(s.devices.input_message, false, window, message, wParam, lParam)) return 1;
    LRESULT result = 0;
    if (BeforeChain(window, message, wParam, lParam, result)) return result;
    if (CallOr(s.menus.legacy_menu_hook, false, message, wParam, lParam)) return 0;
    // The open window menu keeps the input to itself (the frame menus read it from the devices).
    const bool menuTakesInput = win::IsInputMessage(message) && CallOr(s.menus.window_menu_open, false);
    if (CProcess* top = GetTopProcess(); top && !menuTakesInput && top->OnMessage(window, message, wParam, lParam) == 0)
        return 0;
    return AfterChain(window, message, wParam, lParam);
}

void CloseIme(HWND)
{
    // Typed text keeps flowing as characters; the composition window is the window system's
    // and closes when text input restarts.
    if (win::IsTextInputOpen()) {
        win::SetTextInput(false);
        win::SetTextInput(true);
    }
}

void ReacquireInputTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // Returning without killing the timer makes it fire again, so the attempt repeats until the
    // game is active; the first success ends it.
    if (!appActive) return;
    CallIf(ShellServices().devices.set_acquire, true);
    ResetInput(false);
    win::KillTimer(nullptr, id);
}

bool MatchTypedKeyword(const char* keyword)
{
    if (!keyword) {
        std::memset(typedKeys, 0, sizeof typedKeys);
        return false;
    }
    std::size_t length = std::strlen(typedKeys), wanted = std::strlen(keyword);
    // The length test comes first, since a longer keyword would put the start of the comparison
    // before the buffer. With "xyzquit" typed and "QUIT" wanted, the comparison starts at index 7
    // - 4 = 3.
    if (wanted > length || strcasecmp(typedKeys + length - wanted, keyword) != 0) return false;
    // Emptying the buffer keeps the same typing from matching twice.
    typedKeys[0] = '\0';
    return true;
}
