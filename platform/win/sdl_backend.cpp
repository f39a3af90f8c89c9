// The window system on SDL2: the game's window is an SDL window (made for OpenGL drawing), and
// SDL's events become the window messages the game handles.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input_messages.h"
#include "platform/input/key_state.h"
#include "platform/input/sdl_events.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/sdl_window.h"
#include "platform/win/utf16.h"
#include "platform/win/window_backend.h"

namespace rothmel::win {
namespace {

// A click that arrives this soon after the window gained the focus is the click that activated it.
constexpr Uint32 clickActivationMs = 250;

// SDL can set an icon but not take it away: on X11 the property goes, and the window manager
// shows its default again.
void ForgetIcon(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads the version from the structure to know its layout, so it has to be filled in
    // before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XDeleteProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False));
    // Xlib only buffers the deletion; the flush sends it now instead of with some later request.
    XFlush(display);
}

// Pumped SDL events go through Translate, which hands them to WindowEvent, Mouse or the key and
// text cases, and these pass messages to the sink. Two things are remembered between events: a
// focus gain whose WM_ACTIVATE is still owed, and a cursor warp SDL does not show yet. The video
// and event subsystems must already run when an object is made, and its destructor stops them.
class sdl_backend_t final : public window_backend_t {
public:
    // Translate has no case for this event type of our own, so a wake event ends a wait and
    // produces no message itself.
    sdl_backend_t() { wakeEvent_ = SDL_RegisterEvents(1); }
    ~sdl_backend_t() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    void* create_native(HWND, std::u16string_view title, const RECT& client) override
    {
        // The window starts hidden and appears through set_visible. An empty client rectangle
        // still gives a window of one by one pixel, and a failed creation returns null.
        SDL_Window* w = SDL_CreateWindow(Utf8FromUtf16(title).c_str(), client.left, client.top,
                                         std::max(1, RectWidth(client)), std::max(1, RectHeight(client)),
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
        return w;
    }
    void destroy_native(void* native) override { SDL_DestroyWindow(Sdl(native)); }
    void set_title(void* native, std::u16string_view title) override
    {
        SDL_SetWindowTitle(Sdl(native), Utf8FromUtf16(title).c_str());
    }
    void set_icon(void* native, const window_icon_t* icon) override
    {
        // A null icon and one without pixels both mean that the window should have no icon of its
        // own.
        if (icon == nullptr || icon->argb.empty()) {
            ForgetIcon(Sdl(native));
            return;
        }
        // The surface borrows the icon's pixels instead of copying them, with rows of four bytes
        // per pixel: a 32 pixel wide icon has 128 bytes a row. SDL makes its own copy when the
        // icon is set, so the surface can be freed right after.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(icon->argb.data()), icon->width, icon->height, 32, icon->width * 4,
            SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) return;
        SDL_SetWindowIcon(Sdl(native), surface);
        SDL_FreeSurface(surface);
    }
    void set_client_rect(void* native, const RECT& client) override
    {
        SDL_SetWindowSize(Sdl(native), std::max(1, RectWidth(client)), std::max(1, RectHeight(client)));
        SDL_SetWindowPosition(Sdl(native), client.left, client.top);
    }
    RECT client_rect(void* native, const RECT&) override
    {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(Sdl(native), &x, &y);
        SDL_GetWindowSize(Sdl(native), &w, &h);
        // Right and bottom lie one past the last pixel: a 640 by 480 window at 100, 50 gives 100,
        // 50, 740, 530.
        return RECT{x, y, x + w, y + h};
    }
    void set_visible(void* native, bool visible) override
    {
        visible ? SDL_ShowWindow(Sdl(native)) : SDL_HideWindow(Sdl(native));
    }
    void set_minimized(void* native, bool minimized) override
    {
        minimized ? SDL_MinimizeWindow(Sdl(native)) : SDL_RestoreWindow(Sdl(native));
    }
    void set_bordered(void* native, bool bordered) override
    {
        SDL_SetWindowBordered(Sdl(native), bordered ? SDL_TRUE : SDL_FALSE);
    }
    void set_topmost(void* native, bool topmost) override
    {
        SDL_SetWindowAlwaysOnTop(Sdl(native), topmost ? SDL_TRUE : SDL_FALSE);
    }
    bool set_full_screen(void* native, int mode) override
    {
        // Mode 1 is full screen that may switch the display mode, mode 2 covers the desktop at its
        // current mode, and any other value returns to a window.
        Uint32 flags = mode == 1 ? SDL_WINDOW_FULLSCREEN : mode == 2 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        return SDL_SetWindowFullscreen(Sdl(native), flags) == 0;
    }
    void raise(void* native) override { SDL_RaiseWindow(Sdl(native)); }
    RECT frame_borders(void* native) override
    {
        int top = 0, left = 0, bottom = 0, right = 0;
        // SDL reports top, left, bottom, right, but RECT takes left, top, right, bottom, hence the
        // reordering below. Borders that cannot be read count as zero.
        if (SDL_GetWindowBordersSize(Sdl(native), &top, &left, &bottom, &right) != 0) return RECT{};
        return RECT{left, top, right, bottom};
    }

    std::vector<RECT> displays() override
    {
        std::vector<RECT> out;
        // SDL gives a negative count on error, so the loop does not run and the list comes back
        // empty. A display whose bounds cannot be read is left out.
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back(RECT{r.x, r.y, r.x + r.w, r.y + r.h});
        }
        return out;
    }
    std::vector<display_mode_t> display_modes(int display) override
    {
        std::vector<display_mode_t> out;
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
        }
        return out;
    }
    int display_dpi(int display) override
    {
        float ddpi = 0, hdpi = 0, vdpi = 0;
        // An unknown density becomes 96, the same value the headless backend gives. Otherwise the
        // horizontal one is rounded to the nearest whole number, so 95.6 gives 96.
        if (SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || hdpi <= 0) return 96;
        return static_cast<int>(hdpi + 0.5f);
    }

    bool key_down(int vk) override { return ::platform::input::GetAsyncKeyState(vk) < 0; }
    bool key_toggled(int vk) override
    {
        // Only the three lock keys have a toggled state here; every other key reports false.
        SDL_Keymod mod = SDL_GetModState();
        switch (vk) {
        case vk::CAPITAL: return (mod & KMOD_CAPS) != 0;
        case vk::NUMLOCK: return (mod & KMOD_NUM) != 0;
        case vk::SCROLL: return (mod & KMOD_SCROLL) != 0;
        default: return false;
        }
    }
    POINT cursor_pos() override
    {
        // SDL shows a warp only once its motion has been pumped; until then it still reads the
        // place the pointer left, and a caller expects the new place at once.
        const POINT read = read_cursor();
        // After a warp from 10, 10 to 300, 200, a reading of 10, 10 is answered with 300, 200. Any
        // other reading means SDL has caught up or the pointer has moved on, so the warp is
        // forgotten and readings are believed again.
        if (warp_ && read.x == warp_->from.x && read.y == warp_->from.y) return warp_->to;
        warp_.reset();
        return read;
    }
    void warp_cursor(POINT screen) override
    {
        // The old position has to be read before SDL is told to warp, since cursor_pos recognises
        // a stale reading by comparing with it.
        warp_ = warp_t{read_cursor(), screen};
        SDL_WarpMouseGlobal(screen.x, screen.y);
    }
    void* create_cursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY) override
    {
        // As with the icon, the surface borrows the caller's pixels and SDL copies them into the
        // cursor, so they need to live only for this call. A failure at either step returns null.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
        SDL_FreeSurface(s);
        return c;
    }
    void destroy_cursor(void* cursor) override { SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor)); }
    void show_cursor(void* cursor, bool arrow) override
    {
        // The arrow wins over a given cursor, and with neither the pointer is hidden. Both visible
        // cases enable showing again, because an earlier call may have hidden it. The arrow is
        // created on first use and reused afterwards.
        if (arrow) {
            if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            SDL_SetCursor(arrow_);
            SDL_ShowCursor(SDL_ENABLE);
        } else if (cursor) {
            SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
            SDL_ShowCursor(SDL_ENABLE);
        } else {
            SDL_ShowCursor(SDL_DISABLE);
        }
    }
    // SDL sends its text events, which become WM_CHAR, only while text input is started.
    void text_input(bool open) override { open ? SDL_StartTextInput() : SDL_StopTextInput(); }

    void pump(const message_sink_t& sink) override
    {
        // The loop runs until the queue is empty, so events queued while the sink works are
        // handled in the same call.
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, sink);
    }
    void wait(int milliseconds) override
    {
        // The null event pointer leaves the event that ended the wait in the queue for pump to
        // take. A time of zero is raised to one millisecond.
        if (milliseconds < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, std::max(1, milliseconds));
    }
    void wake() override
    {
        // SDL's queue may be pushed to from another thread, which lets wake end a wait running
        // elsewhere.
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

private:
    // A warp whose motion SDL has not shown yet: from where, to where (screen pixels).
    struct warp_t {
        POINT from, to;
    };

    static SDL_Window* Sdl(void* native) { return static_cast<SDL_Window*>(native); }

    static POINT read_cursor()
    {
        // SDL's global position on X11 is cached until an XInput2 raw motion event arrives, and
        // pointer moves made through the XTest extension need not send one; over one of our own
        // windows the position tracked from its motion events is current.
        int x = 0, y = 0;
        if (SDL_Window* under = SDL_GetMouseFocus()) {
            int left = 0, top = 0;
            SDL_GetMouseState(&x, &y);
            SDL_GetWindowPosition(under, &left, &top);
            // The tracked position is relative to the window, so the window's origin is added: 15,
            // 20 in a window at 200, 100 is 215, 120 on the screen.
            return POINT{left + x, top + y};
        }
        SDL_GetGlobalMouseState(&x, &y);
        return POINT{x, y};
    }

    // Callers drop the event when this gives null, so input for a window the window system does
    // not know goes no further.
    static HWND WindowOf(Uint32 windowId)
    {
        SDL_Window* w = SDL_GetWindowFromID(windowId);
        return WindowFromNative(w);
    }

    // Builds the key flags for mouse messages from the buttons and modifiers SDL holds at the
    // moment of the call; left button with Shift gives MK_LBUTTON and MK_SHIFT together.
    static WPARAM MouseKeys()
    {
        Uint32 b = SDL_GetMouseState(nullptr, nullptr);
        SDL_Keymod mod = SDL_GetModState();
        WPARAM mk = 0;
        if (b & SDL_BUTTON_LMASK) mk |= MK_LBUTTON;
        if (b & SDL_BUTTON_RMASK) mk |= MK_RBUTTON;
        if (b & SDL_BUTTON_MMASK) mk |= MK_MBUTTON;
        if (mod & KMOD_SHIFT) mk |= MK_SHIFT;
        if (mod & KMOD_CTRL) mk |= MK_CONTROL;
        return mk;
    }

    void Raw(HWND window, const SDL_Event& e, const message_sink_t& sink)
    {
        ::platform::input::raw_input_t raw;
        // Two tests come before StoreRawInput: the event must have a raw form, and its kind of
        // device must be registered. Nothing is stored for input that no one asked to receive raw.
        if (!::platform::input::RawInputFromSdl(e, raw)) return;
        auto usage = raw.type == ::platform::input::RIM_TYPEKEYBOARD ? ::platform::input::USAGE_KEYBOARD
                                                                     : ::platform::input::USAGE_MOUSE;
        if (!::platform::input::IsRawInputRegistered(usage)) return;
        sink(MSG{window, WM_INPUT, 0, ::platform::input::StoreRawInput(raw), 0, {}});
    }

    // Foreground, minimized and moved changes are noted before their messages go out, so a handler
    // that asks the window system about them during the message finds the new state.
    void WindowEvent(const SDL_WindowEvent& e, const message_sink_t& sink)
    {
        HWND w = WindowOf(e.windowID);
        if (!w) return;
        switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: sink(MSG{w, WM_CLOSE, 0, 0, 0, {}}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            NoteForeground(w, true);
            // WM_ACTIVATE is held back here because it must say whether a click caused the
            // activation, and that click, if there is one, arrives later. Mouse or the end of
            // Translate sends it.
            focusTime_ = SDL_GetTicks();
            focusPending_ = w;
            sink(MSG{w, WM_ACTIVATEAPP, 1, 0, 0, {}});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            NoteForeground(w, false);
            // A focus lost before its activation was sent cancels it, so no late WM_ACTIVATE
            // claims the window is active after WA_INACTIVE.
            focusPending_ = nullptr;
            sink(MSG{w, WM_ACTIVATE, WA_INACTIVE, 0, 0, {}});
            sink(MSG{w, WM_ACTIVATEAPP, 0, 0, 0, {}});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            NoteWindowMinimized(w, true);
            sink(MSG{w, WM_SIZE, SIZE_MINIMIZED, 0, 0, {}});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            NoteWindowMinimized(w, false);
            sink(MSG{w, WM_SIZE, SIZE_RESTORED, 0, 0, {}});
            break;
        case SDL_WINDOWEVENT_EXPOSED: sink(MSG{w, WM_PAINT, 0, 0, 0, {}}); break;
        case SDL_WINDOWEVENT_MOVED: {
            int width = 0, height = 0;
            // The event carries only the new position, so the size is asked for to complete the
            // rectangle.
            SDL_GetWindowSize(SDL_GetWindowFromID(e.windowID), &width, &height);
            NoteWindowMoved(w, RECT{e.data1, e.data2, e.data1 + width, e.data2 + height});
            sink(MSG{w, WM_MOVE, 0, MAKELPARAM(e.data1, e.data2), 0, {}});
            break;
        }
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: sink(MSG{w, WM_DPICHANGED, 0, 0, 0, {}}); break;
        default: break;
        }
    }

    // Whether the next queued event tells that the pointer left the window: SDL reports the
    // pointer's last position as a move just before, kept inside the window on its edge.
    static bool LeavesNext(Uint32 windowID)
    {
        // Peeking leaves the event in the queue, so the leave event itself still comes through the
        // pump in its turn.
        SDL_Event next;
        return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
               next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE &&
               next.window.windowID == windowID;
    }

    // The move of a leaving pointer goes one pixel past the edge it lies on, where the pointer
    // went: a pointer leaving through the top is above the window, not on its top row.
    static SDL_Event Outside(SDL_Event e)
    {
        // The event was passed by value, so the queued original is not changed. In a window 640
        // wide, x 639 becomes 640 and y 0 becomes -1, while a coordinate away from the edges stays
        // as it is.
        SDL_MouseMotionEvent& motion = e.motion;
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(motion.windowID), &width, &height);
        if (motion.y <= 0) motion.y = -1;
        else if (motion.y >= height - 1) motion.y = height;
        if (motion.x <= 0) motion.x = -1;
        else if (motion.x >= width - 1) motion.x = width;
        return e;
    }

    void Mouse(const SDL_Event& e, const message_sink_t& sink)
    {
        // The window id sits in a different member of the event union for each kind, so the type
        // decides which one may be read.
        Uint32 id = e.type == SDL_MOUSEMOTION ? e.motion.windowID
                    : e.type == SDL_MOUSEWHEEL ? e.wheel.windowID
                                               : e.button.windowID;
        HWND w = WindowOf(id);
        if (!w) return;
        if (e.type == SDL_MOUSEBUTTONDOWN && focusPending_ == w) {
            // With focus gained at tick 1000, a press at 1200 counts as the activating click and
            // one at 1300 does not. The unsigned subtraction stays right when the tick counter
            // wraps. Either way the activation goes out before the press, so the game sees itself
            // active first.
            bool activating = SDL_GetTicks() - focusTime_ <= clickActivationMs;
            sink(MSG{w, WM_ACTIVATE, activating ? WA_CLICKACTIVE : WA_ACTIVE, 0, 0, {}});
            focusPending_ = nullptr;
        } else if (focusPending_ == w && SDL_GetTicks() - focusTime_ > clickActivationMs) {
            // The time for an activating click has passed, so the activation is sent as a plain
            // one ahead of this mouse event.
            sink(MSG{w, WM_ACTIVATE, WA_ACTIVE, 0, 0, {}});
            focusPending_ = nullptr;
        }
        // Raw input goes first, then the ordinary message, in the same order as for keys.
        Raw(w, e, sink);
        if (auto m = ::platform::input::MouseMessageFromSdl(e, static_cast<std::uint32_t>(MouseKeys())))
            sink(MSG{w, m->message, m->wParam, m->lParam, 0, {}});
    }

    void Translate(const SDL_Event& e, const message_sink_t& sink)
    {
        switch (e.type) {
        case SDL_WINDOWEVENT: WindowEvent(e.window, sink); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            HWND w = WindowOf(e.key.windowID);
            if (!w) break;
            Raw(w, e, sink);
            if (auto m = ::platform::input::KeyMessageFromSdl(e.key))
                sink(MSG{w, m->message, m->wParam, m->lParam, 0, {}});
            break;
        }
        case SDL_TEXTINPUT: {
            HWND w = WindowOf(e.text.windowID);
            if (!w) break;
            // The text is sent as UTF-16 units, so a character outside the basic plane arrives as
            // two WM_CHAR messages, high surrogate first.
            for (char16_t c : Utf16FromUtf8(e.text.text)) sink(MSG{w, WM_CHAR, c, 1, 0, {}});
            break;
        }
        // Only a move can be the last one before the pointer leaves, so only moves look ahead in
        // the queue.
        case SDL_MOUSEMOTION: Mouse(LeavesNext(e.motion.windowID) ? Outside(e) : e, sink); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: Mouse(e, sink); break;
        default: break;
        }
        // This check follows every event, so a window activated without the mouse also gets its
        // WM_ACTIVATE, with the first event handled more than 250 milliseconds after the focus
        // came.
        if (focusPending_ && SDL_GetTicks() - focusTime_ > clickActivationMs) {
            sink(MSG{focusPending_, WM_ACTIVATE, WA_ACTIVE, 0, 0, {}});
            focusPending_ = nullptr;
        }
    }

    Uint32 wakeEvent_ = 0;
    SDL_Cursor* arrow_ = nullptr;
    // The window whose WM_ACTIVATE is still owed, or null; focusTime_ has a meaning only while
    // this is set.
    HWND focusPending_ = nullptr;
    Uint32 focusTime_ = 0;
    std::optional<warp_t> warp_;
};

// Drivers that draw nowhere on screen: SDL falls back to them when no desktop display answers,
// and a game window nobody can see looks like a hang, so they are used only when named.
bool DrawsOffScreen(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Leaves SDL's video and event subsystems running when it returns true; otherwise the error text
// says why none would start.
bool StartVideo(std::string& error)
{
    constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // SDL would turn SIGINT and SIGTERM into a quit event the game never asks for: leave them
    // their usual meaning, so the game can be stopped from a terminal or by the session.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A driver named in the environment is the only one tried, even one that draws off screen, and
    // its failure is reported without falling back to another.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named && *named) {
        if (SDL_InitSubSystem(kSystems) == 0) return true;
        error = SDL_GetError();
        return false;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (DrawsOffScreen(driver)) continue;
        // SDL reads the driver hint during initialisation, so it is set anew before each attempt.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(kSystems) == 0) return true;
        // Every failed driver adds its reason, giving text such as "x11: reason; wayland: reason".
        error += (error.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    // Without the reset, the last driver that failed would stay selected for a later start of SDL.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (error.empty()) error = "no video driver";
    return false;
}

}  // namespace

// The backend is made only after video has started, since its constructor registers an event type
// and its destructor shuts the subsystems down. On failure the result is null and the reasons go
// to error if it was given.
std::unique_ptr<window_backend_t> MakeSdlBackend(std::string* error)
{
    std::string failures;
    if (!StartVideo(failures)) {
        if (error) *error = failures;
        return nullptr;
    }
    return std::make_unique<sdl_backend_t>();
}

// The cast holds for windows made by this backend, whose create_native returns an SDL_Window.
SDL_Window* GetSdlWindow(HWND window) { return static_cast<SDL_Window*>(NativeFromWindow(window)); }

}  // namespace rothmel::win
