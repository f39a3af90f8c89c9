// What the window system needs of a real or headless display: native windows, displays, input
// state and events. Private to platform/win.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/win/window_system.h"

namespace rothmel::win {

// Receives the messages a backend makes from its events.
using message_sink_t = std::function<void(const MSG&)>;

class window_backend_t {
public:
    virtual ~window_backend_t() = default;

    // Native windows: created hidden with the client rectangle in screen coordinates.
    virtual void* create_native(HWND window, std::u16string_view title, const RECT& client) = 0;
    virtual void destroy_native(void* native) = 0;
    virtual void set_title(void* native, std::u16string_view title) = 0;
    // icon null: the desktop's default icon.
    virtual void set_icon(void* native, const window_icon_t* icon) = 0;
    virtual void set_client_rect(void* native, const RECT& client) = 0;
    virtual RECT client_rect(void* native, const RECT& known) = 0;
    virtual void set_visible(void* native, bool visible) = 0;
    virtual void set_minimized(void* native, bool minimized) = 0;
    virtual void set_bordered(void* native, bool bordered) = 0;
    virtual void set_topmost(void* native, bool topmost) = 0;
    virtual bool set_full_screen(void* native, int mode) = 0;
    virtual void raise(void* native) = 0;
    // Decoration widths: left, top, right, bottom.
    virtual RECT frame_borders(void* native) = 0;

    virtual std::vector<RECT> displays() = 0;
    virtual std::vector<display_mode_t> display_modes(int display) = 0;
    virtual int display_dpi(int display) = 0;

    virtual bool key_down(int virtualKey) = 0;
    virtual bool key_toggled(int virtualKey) = 0;
    virtual POINT cursor_pos() = 0;
    virtual void warp_cursor(POINT screen) = 0;
    virtual void* create_cursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY) = 0;
    virtual void destroy_cursor(void* cursor) = 0;
    // cursor null: hidden; arrow: the system arrow; otherwise that colour cursor.
    virtual void show_cursor(void* cursor, bool arrow) = 0;
    virtual void text_input(bool open) = 0;

    // Turns pending events into messages; never blocks.
    virtual void pump(const message_sink_t& sink) = 0;
    // Blocks until an event arrives, wake() is called or the time runs out (-1: no limit).
    virtual void wait(int milliseconds) = 0;
    // From any thread.
    virtual void wake() = 0;
};

std::unique_ptr<window_backend_t> MakeSdlBackend(std::string* error);
std::unique_ptr<window_backend_t> MakeHeadlessBackend();

// The HWND of a native window, for backends turning events into messages.
HWND WindowFromNative(const void* native);
void* NativeFromWindow(HWND window);
// Keeps the window's cached state in step with what the window system did by itself.
void NoteWindowMinimized(HWND window, bool minimized);
void NoteWindowMoved(HWND window, const RECT& client);
void NoteForeground(HWND window, bool active);

}  // namespace rothmel::win
