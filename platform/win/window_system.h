// Windows and their message queue on this platform.
//
// The game runs one message queue on its main thread: events of the real window system (SDL2)
// are turned into window messages, other threads post messages into the same queue, and timers
// of the main thread become WM_TIMER messages. A blocking wait wakes for any of the three.
// A headless backend keeps the queue without any display, for tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace rothmel::win {

class window_backend_t;

enum class backend_kind_t { sdl, headless };

// Starts the window system; false (with a reason in error) when the real backend cannot open
// a display. Calling it again replaces the backend and forgets every window and message.
bool InitWindowSystem(backend_kind_t kind, std::string* error = nullptr);
void ShutdownWindowSystem();
bool IsWindowSystemHeadless();

// --- Classes and windows ------------------------------------------------------------------------

struct window_class_t {
    std::string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
};

bool RegisterClass(const window_class_t& cls);
bool UnregisterClass(std::string_view name);

// A window with a non-zero style is shown by the window system; a style of 0 makes a window
// that only receives messages (hidden helper windows). WM_CREATE is sent before it returns.
HWND CreateWindowEx(DWORD exStyle, std::string_view className, std::u16string_view title, DWORD style, int x,
                    int y, int width, int height, HWND parent);
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
// A window of the class with the title, or null.
HWND FindWindow(std::string_view className, std::u16string_view title);

bool SetWindowText(HWND window, std::u16string_view text);
std::u16string GetWindowText(HWND window);

// A window's icon picture, ARGB rows from the top.
struct window_icon_t {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
// The icon the window shows; null gives it back the desktop's default.
bool SetWindowIcon(HWND window, std::shared_ptr<const window_icon_t> icon);
std::shared_ptr<const window_icon_t> GetWindowIcon(HWND window);
DWORD GetWindowLong(HWND window, int index);
DWORD SetWindowLong(HWND window, int index, DWORD value);
// Attaches or removes the menu bar; on this platform menus are drawn in the game, so only the
// state is kept.
bool SetMenu(HWND window, bool attached);
bool HasMenu(HWND window);

bool ShowWindow(HWND window, int command);
bool IsIconic(HWND window);
bool IsWindowVisible(HWND window);
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND window);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool IsTopmost(HWND window);
bool GetWindowRect(HWND window, RECT& rect);
bool GetClientRect(HWND window, RECT& rect);
bool InvalidateRect(HWND window);

// Full-screen state of a shown window: 0 windowed, 1 exclusive full screen at the window's size,
// 2 borderless full screen on the window's display.
bool SetWindowFullScreen(HWND window, int mode);
int GetWindowFullScreen(HWND window);

// Frame sizes: the rectangle grows by the window system's decorations for the style.
bool AdjustWindowRectEx(RECT& rect, DWORD style, bool hasMenu, DWORD exStyle);

// --- Displays -------------------------------------------------------------------------------

int GetSystemMetrics(int index);
HMONITOR MonitorFromRect(const RECT& rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
bool GetMonitorRect(HMONITOR monitor, RECT& rect);
// Effective DPI of a display (96 when unknown).
int GetMonitorDpi(HMONITOR monitor);

struct display_mode_t {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};
// The n-th mode of the primary display; false past the last.
bool EnumDisplaySettings(int modeNumber, display_mode_t& mode);

// --- Pointer and keys -----------------------------------------------------------------------

bool GetCursorPos(POINT& point);
bool SetCursorPos(int x, int y);
bool ScreenToClient(HWND window, POINT& point);
bool ClientToScreen(HWND window, POINT& point);

// The standard arrow; SetCursor(nullptr) hides the system cursor over the window.
HCURSOR LoadArrowCursor();
// A colour cursor from 32-bit ARGB pixels (rows top first) with its hot spot.
HCURSOR CreateColourCursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY);
void DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);

// Instant state of a virtual key (keyboard and mouse buttons): the high bit when held.
std::int16_t GetAsyncKeyState(int virtualKey);
// The held state as of the last input message taken from the queue (keys by their generic and
// sided codes, mouse buttons), with bit 0 giving the toggle state of lock keys.
std::int16_t GetKeyState(int virtualKey);

// Text input (the IME) for the window: open while the game wants typed text.
void SetTextInput(bool open);
bool IsTextInputOpen();

// --- Messages -------------------------------------------------------------------------------

// Keys, characters, mouse and raw input: what the window system queues behind posted messages.
bool IsInputMessage(UINT message);
// From any thread. False when the window is gone.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Calls the window's procedure at once (main thread).
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Filter: the window (null: any) and the message range (both 0: all).
bool PeekMessage(MSG& msg, HWND window, UINT first, UINT last, UINT remove);
// Waits for a message; 0 for WM_QUIT, -1 when the window system is not running.
int GetMessage(MSG& msg, HWND window, UINT first, UINT last);
bool TranslateMessage(const MSG& msg);
LRESULT DispatchMessage(const MSG& msg);

// Timers of the main thread. With a window and no procedure, WM_TIMER goes to the window's
// procedure; with a procedure it is called when the message is dispatched. With no window the
// id is chosen here and returned.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc);
bool KillTimer(HWND window, UINT_PTR id);

void Sleep(DWORD milliseconds);
// Milliseconds since the window system started (message times).
DWORD GetMessageTime();

// --- Headless control (tests) ---------------------------------------------------------------

// Sets the instant and the message-time state of a key or mouse button and the toggle state of
// lock keys.
void SetHeadlessKeyState(int virtualKey, bool down, bool toggled = false);
void SetHeadlessCursorPos(int x, int y);
// Hands the window system an event as a display delivers one (from any thread): the next pump
// turns it into its message, where keys, mouse and characters wait behind posted messages.
void QueueHeadlessEvent(const MSG& msg);
void SetHeadlessDesktop(int width, int height, std::vector<display_mode_t> modes);
// Makes the given window the foreground window, or none.
void SetHeadlessForeground(HWND window);

}  // namespace rothmel::win
