/*
 * Keeps windows, timers, cursors and message queues in one shared state and offers Windows-style
 * calls on them, while a backend does the native work. Backend events and due timers enter the
 * queues in Pump; PeekMessage and GetMessage take them out, and DispatchMessage calls the timer
 * callback or window procedure. InitWindowSystem must come before windows are made, because it
 * first shuts down whatever was there. The queue lock is not recursive, so code holding it must
 * not call anything that enqueues. Windows may lack a native part, and the calls then work on the
 * cached fields alone.
 */
#include "platform/win/window_system.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/window_backend.h"

// The object behind an HWND, owned by the window list; the handle is its address and dies with
// DestroyWindow. The fields cache what was asked for or reported, and the Note functions update
// them when the window system acts by itself.
struct HWND__ {
    std::string className;
    std::u16string title;
    std::shared_ptr<const rothmel::win::window_icon_t> icon;
    // Copied from the class at creation, so the window keeps working after UnregisterClass.
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    // Null for a message-only window (style 0). It is set only from a backend's result, and
    // windows are destroyed before the backend is released, so code that finds it non-null uses
    // the backend without checking.
    void* native = nullptr;
    RECT client;  // screen coordinates
    bool visible = false;
    bool minimized = false;
    bool topmost = false;
    bool menu = false;
    int fullScreen = 0;
};

// A cursor with neither a native part nor the arrow flag is shown as no pointer.
struct HCURSOR__ {
    void* native = nullptr;
    bool arrow = false;
};

namespace rothmel::win {
namespace {

using clock_t_ = std::chrono::steady_clock;

// Identified by window and id together; two windows may use the same id.
struct timer_t_ {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    clock_t_::time_point due;
};

struct system_t {
    std::unique_ptr<window_backend_t> backend;
    bool headless = true;
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, window_class_t, std::less<>> classes;
    // A list of owning pointers, so window addresses, which are the handles, stay put while others
    // come and go.
    std::list<std::unique_ptr<HWND__>> windows;
    // Native windows of destroyed windows, hidden and kept until the window system ends: a
    // graphics device made on a window may outlive it, and its drawing context lives there.
    std::vector<void*> retiredNatives;
    HWND foreground = nullptr;
    // Part of this object and not allocated, which is why DestroyCursor must leave it alone.
    HCURSOR__ arrow{nullptr, true};
    HCURSOR current = nullptr;
    bool textInput = true;
    clock_t_::time_point start = clock_t_::now();

    std::mutex queueLock;  // guards the queues, quit, the headless events and the window list's membership test
    // Posted messages, timers and the window system's other messages, in order; the keys, mouse
    // and characters the window system delivers wait in `input` until this queue is empty, as
    // Windows hands out posted messages before input: what a handler posts in answer to one
    // input message is handled before the input that followed it.
    std::deque<MSG> queue;
    std::deque<MSG> input;
    std::deque<MSG> headlessEvents;  // handed in by the tests, taken by the headless pump
    // Kept apart from the queues so that quitting waits behind the messages already there.
    bool quitPosted = false;
    int quitCode = 0;

    std::vector<timer_t_> timers;
    // Ids for timers without a window are counted up from here.
    UINT_PTR nextTimerId = 0x7F00;

    // Keys and buttons held as of the last input message taken from the queue: a modifier
    // released before its key's message is handled still counts for that message.
    bool heldAtMessage[256] = {};

    // Headless state.
    std::uint8_t keys[256] = {};
    std::uint8_t toggles[256] = {};
    POINT cursor;
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    std::vector<display_mode_t> modes{{1920, 1080, 60}, {1280, 720, 60}};
};

// Built on first use, so calls made before InitWindowSystem find a valid, empty state.
system_t& sys()
{
    static system_t s;
    return s;
}

// Compares addresses without reading through the handle, so it can be asked about a window that is
// already gone. Null is not found either.
bool Alive(HWND window)
{
    for (auto& w : sys().windows)
        if (w.get() == window) return true;
    return false;
}

// Milliseconds since the start of the window system, cut to 32 bits: the count wraps to 0 after
// about 49.7 days, so compare times by unsigned difference.
DWORD Now()
{
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_t_::now() - sys().start).count());
}

// Tells whether a queued message passes a caller's filter. A null window accepts messages for all
// windows, and 0, 0 accepts all numbers.
bool Matches(const MSG& m, HWND window, UINT first, UINT last)
{
    // Must come first: a quit message has to get through a filter for one window or for keys
    // alone, or that loop would not end.
    if (m.message == WM_QUIT) return true;
    if (window && m.hwnd != window) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

void EnqueueInto(std::deque<MSG>& queue, const MSG& msg)
{
    MSG m = msg;
    // Stamped on entry, so the time tells when the message was queued and not when it was handled.
    if (m.time == 0) m.time = Now();
    std::lock_guard lock(sys().queueLock);
    queue.push_back(m);
}

void Enqueue(const MSG& msg) { EnqueueInto(sys().queue, msg); }

// A message the window system made from one of its events.
void EnqueueEvent(const MSG& msg) { EnqueueInto(IsInputMessage(msg.message) ? sys().input : sys().queue, msg); }

// Moves every due timer into the queue as WM_TIMER, once per period as Windows does.
void QueueDueTimers()
{
    auto now = clock_t_::now();
    for (auto& t : sys().timers) {
        if (t.due > now) continue;
        // Counted from now, not from the old due time, so missed periods are not made up: a 10 ms
        // timer found 35 ms late gives one message and is next due in 10 ms.
        t.due = now + std::chrono::milliseconds(t.period);
        bool pending = false;
        {
            // Held for the search alone, since Enqueue below takes the same lock. Searching
            // `queue` is enough, as timer messages don't go to `input`.
            std::lock_guard lock(sys().queueLock);
            for (auto& m : sys().queue)
                if (m.message == WM_TIMER && m.hwnd == t.window && m.wParam == t.id) pending = true;
        }
        if (!pending)
            Enqueue(MSG{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, {}});
    }
}

// The time GetMessage may sleep: -1 without timers, which means no limit, and 0 when one is
// already due.
int MillisecondsToNextTimer()
{
    if (sys().timers.empty()) return -1;
    auto now = clock_t_::now();
    auto next = sys().timers.front().due;
    for (auto& t : sys().timers) next = std::min(next, t.due);
    if (next <= now) return 0;
    // The cast drops fractions, so one is added: with 0.4 ms left the result is 1, not a 0 that
    // would make the loop spin, and 4.3 ms gives 5, by when the timer is due.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
}

// The left or right modifier a generic one in a key message stands for, by the message's scan code.
int SidedModifier(WPARAM key, LPARAM lParam)
{
    // Other keys give 0, which NoteHeld ignores.
    if (key != vk::SHIFT && key != vk::CONTROL && key != vk::MENU) return 0;
    // Bits 16 to 23 of lParam hold the scan code. The extended flag adds the 0xE0 prefix: code
    // 0x1D is looked up as 0xE01D when extended, which tells right Ctrl from left.
    const unsigned scan = static_cast<unsigned>(lParam >> 16) & 0xFFu;
    const bool extended = (static_cast<std::uint32_t>(lParam) & ::platform::input::KEY_LPARAM_EXTENDED) != 0;
    return static_cast<int>(
        ::platform::input::MapVirtualKeyW(scan | (extended ? 0xE000u : 0u), ::platform::input::MAPVK_VSC_TO_VK_EX));
}

void NoteHeld(int key, bool down)
{
    if (key > 0 && key < 256) sys().heldAtMessage[key] = down;
}

// Updates the held keys that GetKeyState reports. It runs when a message is removed, so a handler
// sees the keyboard as it was at that message, even if later events are already queued.
void NoteInputMessage(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        // Recorded twice, as the generic key and as its left or right form, so that callers can
        // ask for either.
        NoteHeld(static_cast<int>(msg.wParam & 0xFF), down);
        NoteHeld(SidedModifier(msg.wParam & 0xFF, msg.lParam), down);
        break;
    }
    case WM_LBUTTONDOWN: NoteHeld(vk::LBUTTON, true); break;
    case WM_LBUTTONUP: NoteHeld(vk::LBUTTON, false); break;
    case WM_RBUTTONDOWN: NoteHeld(vk::RBUTTON, true); break;
    case WM_RBUTTONUP: NoteHeld(vk::RBUTTON, false); break;
    case WM_MBUTTONDOWN: NoteHeld(vk::MBUTTON, true); break;
    case WM_MBUTTONUP: NoteHeld(vk::MBUTTON, false); break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        NoteHeld(((msg.wParam >> 16) & 0xFFFF) == 2 ? vk::XBUTTON2 : vk::XBUTTON1, msg.message == WM_XBUTTONDOWN);
        break;
    default: break;
    }
}

// Copies the first matching message to msg and removes it on request; msg is left alone when
// nothing matches. A plain peek leaves the held keys unchanged too.
bool TakeMessage(MSG& msg, HWND window, UINT first, UINT last, bool remove)
{
    std::lock_guard lock(sys().queueLock);
    // The order matters: `input` is searched only if `queue` holds no match.
    for (auto* q : {&sys().queue, &sys().input}) {
        for (auto it = q->begin(); it != q->end(); ++it) {
            if (!Matches(*it, window, first, last)) continue;
            msg = *it;
            if (remove) {
                q->erase(it);
                // Called under the queue lock, so it must not enqueue or lock.
                NoteInputMessage(msg);
            }
            return true;
        }
    }
    // Reached when neither queue has a match, and without asking the filter: a pending quit
    // answers even a search for keys alone. A peek that doesn't remove leaves it pending.
    if (sys().quitPosted) {
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(sys().quitCode), 0, Now(), {}};
        if (remove) sys().quitPosted = false;
        return true;
    }
    return false;
}

void Pump()
{
    // EnqueueEvent takes the queue lock for each message, so this must not be called with the lock
    // held.
    if (sys().backend) sys().backend->pump(EnqueueEvent);
    QueueDueTimers();
}

// Falls back to the configured desktop when there is no backend or the index is out of range, so
// the result is a usable rectangle even if no display is reported.
RECT DisplayRect(int index)
{
    if (sys().backend) {
        auto displays = sys().backend->displays();
        if (index >= 0 && index < static_cast<int>(displays.size())) return displays[index];
    }
    return RECT{0, 0, sys().desktopWidth, sys().desktopHeight};
}

int DisplayCount()
{
    if (!sys().backend) return 1;
    auto n = static_cast<int>(sys().backend->displays().size());
    // At least one, so that monitor 1 exists for callers and DisplayRect(0) stands in for it.
    return n > 0 ? n : 1;
}

}  // namespace

// --- System -----------------------------------------------------------------------------------

bool InitWindowSystem(backend_kind_t kind, std::string* error)
{
    // Makes a second call start afresh: old windows get their WM_DESTROY while their own backend
    // still exists.
    ShutdownWindowSystem();
    auto& s = sys();
    if (kind == backend_kind_t::sdl) {
        s.backend = MakeSdlBackend(error);
        if (!s.backend) return false;
        s.headless = false;
    } else {
        s.backend = MakeHeadlessBackend();
        s.headless = true;
    }
    // Message times count from here.
    s.start = clock_t_::now();
    return true;
}

void ShutdownWindowSystem()
{
    auto& s = sys();
    while (!s.windows.empty()) DestroyWindow(s.windows.back().get());
    // After the loop above, because DestroyWindow is what fills this list, and before the backend
    // is released, because it has to destroy the natives.
    if (s.backend)
        for (void* native : s.retiredNatives) s.backend->destroy_native(native);
    s.retiredNatives.clear();
    s.classes.clear();
    s.timers.clear();
    {
        std::lock_guard lock(s.queueLock);
        s.queue.clear();
        s.input.clear();
        s.headlessEvents.clear();
        s.quitPosted = false;
    }
    s.foreground = nullptr;
    s.current = nullptr;
    // Otherwise a key held at the end would still count as held in the next session.
    std::fill(std::begin(s.heldAtMessage), std::end(s.heldAtMessage), false);
    s.backend.reset();
    std::fill(std::begin(s.keys), std::end(s.keys), 0);
    std::fill(std::begin(s.toggles), std::end(s.toggles), 0);
    s.cursor = {};
    s.desktopWidth = 1920;
    s.desktopHeight = 1080;
    s.modes = {{1920, 1080, 60}, {1280, 720, 60}};
}

bool IsWindowSystemHeadless() { return sys().headless; }

// --- Classes and windows ----------------------------------------------------------------------

bool RegisterClass(const window_class_t& cls)
{
    if (cls.name.empty() || !cls.proc) return false;
    // A name already taken is refused and the first registration stays; emplace doesn't overwrite.
    return sys().classes.emplace(cls.name, cls).second;
}

bool UnregisterClass(std::string_view name)
{
    auto it = sys().classes.find(name);
    if (it == sys().classes.end()) return false;
    // Existing windows hold their own copy of the procedure; only new ones of this class become
    // impossible.
    sys().classes.erase(it);
    return true;
}

HWND CreateWindowEx(DWORD exStyle, std::string_view className, std::u16string_view title, DWORD style, int x,
                    int y, int width, int height, HWND parent)
{
    auto& s = sys();
    auto cls = s.classes.find(className);
    // The class must be registered first.
    if (cls == s.classes.end()) return nullptr;
    auto w = std::make_unique<HWND__>();
    w->className = std::string(className);
    w->title = std::u16string(title);
    w->proc = cls->second.proc;
    w->style = style;
    w->exStyle = exStyle;
    w->parent = parent;
    w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    HWND h = w.get();
    // In the list before the native window is made and before WM_CREATE, so that calls with this
    // handle during creation find it alive.
    s.windows.push_back(std::move(w));
    // A style of 0 asks for a message-only window: no native part and an empty client rectangle.
    if (style != 0) {
        RECT frame{x, y, x + width, y + height};
        RECT borders{};
        // The borders are unknown until a native window exists, so it is first made with the whole
        // frame as client area and corrected below.
        h->client = RECT{frame.left + borders.left, frame.top + borders.top, frame.right - borders.right,
                         frame.bottom - borders.bottom};
        h->native = s.backend ? s.backend->create_native(h, title, h->client) : nullptr;
        // With a real display a window without its native part is an error. No procedure has run
        // yet, so dropping the entry is enough and no WM_DESTROY is sent.
        if (!s.headless && !h->native) {
            s.windows.pop_back();
            return nullptr;
        }
        if (h->native) {
            RECT b = s.backend->frame_borders(h->native);
            // The size asked for includes the frame. At 100,50 with 800x600 and borders 1,30,1,1
            // the client area becomes 101,80 to 899,649.
            h->client = RECT{x + b.left, y + b.top, x + width - b.right, y + height - b.bottom};
            s.backend->set_client_rect(h->native, h->client);
        }
    }
    // The procedure may refuse the window with -1. It then also gets WM_DESTROY, so its clean-up
    // must cope with a half-finished start.
    if (h->proc(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

bool DestroyWindow(HWND window)
{
    auto& s = sys();
    if (!Alive(window)) return false;
    // Sent first, while handle, native window and timers still work. The clean-up below comes
    // afterwards and so catches timers and messages the handler adds for this window.
    window->proc(window, WM_DESTROY, 0, 0);
    if (window->native && s.backend) {
        // Hidden at once; destroying it is left to ShutdownWindowSystem.
        s.backend->set_visible(window->native, false);
        s.retiredNatives.push_back(window->native);
    }
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                  [&](const timer_t_& t) { return t.window == window; }),
                   s.timers.end());
    if (s.foreground == window) s.foreground = nullptr;
    std::lock_guard lock(s.queueLock);
    // Otherwise messages for the dead handle would still be handed out. A quit posted from
    // WM_DESTROY survives, as it is a flag and not a queued message for this window.
    for (auto* q : {&s.queue, &s.input})
        q->erase(std::remove_if(q->begin(), q->end(), [&](const MSG& m) { return m.hwnd == window; }), q->end());
    // Frees the object; the handle is invalid from here on.
    s.windows.remove_if([&](const std::unique_ptr<HWND__>& w) { return w.get() == window; });
    return true;
}

bool IsWindow(HWND window) { return window && Alive(window); }

// Both class and title must match exactly; among equals the oldest window wins.
HWND FindWindow(std::string_view className, std::u16string_view title)
{
    for (auto& w : sys().windows)
        if (w->className == className && w->title == title) return w.get();
    return nullptr;
}

bool SetWindowText(HWND window, std::u16string_view text)
{
    if (!Alive(window)) return false;
    window->title = std::u16string(text);
    if (window->native) sys().backend->set_title(window->native, text);
    return true;
}

std::u16string GetWindowText(HWND window) { return Alive(window) ? window->title : std::u16string(); }

bool SetWindowIcon(HWND window, std::shared_ptr<const window_icon_t> icon)
{
    if (!Alive(window)) return false;
    // The window shares ownership, so the pixels stay valid for the backend call below even if the
    // caller lets go. Null goes on as "default icon".
    window->icon = std::move(icon);
    if (window->native) sys().backend->set_icon(window->native, window->icon.get());
    return true;
}

std::shared_ptr<const window_icon_t> GetWindowIcon(HWND window) { return Alive(window) ? window->icon : nullptr; }

DWORD GetWindowLong(HWND window, int index)
{
    if (!Alive(window)) return 0;
    // 0 also answers a dead window or an unknown index and can't be told from a style of 0.
    return index == GWL_STYLE ? window->style : index == GWL_EXSTYLE ? window->exStyle : 0;
}

DWORD SetWindowLong(HWND window, int index, DWORD value)
{
    if (!Alive(window)) return 0;
    DWORD old = GetWindowLong(window, index);
    if (index == GWL_STYLE) {
        window->style = value;
        // Borders follow the caption alone; both of its bits must be set. Changing WS_VISIBLE here
        // doesn't show or hide the window, that is for ShowWindow.
        if (window->native) sys().backend->set_bordered(window->native, (value & WS_CAPTION) == WS_CAPTION);
    } else if (index == GWL_EXSTYLE) {
        window->exStyle = value;
    }
    return old;
}

bool SetMenu(HWND window, bool attached)
{
    if (!Alive(window)) return false;
    window->menu = attached;
    return true;
}

bool HasMenu(HWND window) { return Alive(window) && window->menu; }

// Returns whether the window was visible before, not whether the call worked: false on first
// showing is normal.
bool ShowWindow(HWND window, int command)
{
    if (!Alive(window)) return false;
    bool wasVisible = window->visible;
    auto* b = window->native ? sys().backend.get() : nullptr;
    switch (command) {
    case SW_HIDE:
        window->visible = false;
        if (b) b->set_visible(window->native, false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        window->visible = true;
        window->minimized = true;
        if (b) {
            b->set_visible(window->native, true);
            b->set_minimized(window->native, true);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        window->visible = true;
        window->minimized = false;
        if (b) {
            b->set_visible(window->native, true);
            b->set_minimized(window->native, false);
        }
        break;
    // Leaves `minimized` as it is; only SW_RESTORE and SW_SHOWNORMAL clear it here.
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWDEFAULT
        window->visible = true;
        if (b) b->set_visible(window->native, true);
        break;
    }
    // Keeps the style returned by GetWindowLong in step with the visible flag.
    window->style = window->visible ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
    return wasVisible;
}

bool IsIconic(HWND window) { return Alive(window) && window->minimized; }
bool IsWindowVisible(HWND window) { return Alive(window) && window->visible; }
HWND GetForegroundWindow() { return sys().foreground; }

bool SetForegroundWindow(HWND window)
{
    if (!Alive(window)) return false;
    if (window->native) sys().backend->raise(window->native);
    // Without a real display nobody reports activation, so it is recorded here. Otherwise the
    // foreground changes when the backend calls NoteForeground.
    if (sys().headless) sys().foreground = window;
    return true;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!Alive(window)) return false;
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        window->topmost = insertAfter == HWND_TOPMOST;
        if (window->native) sys().backend->set_topmost(window->native, window->topmost);
    }
    RECT frame;
    // Starts from the present frame, so the parts that the flags exclude keep their values.
    GetWindowRect(window, frame);
    if (!(flags & SWP_NOMOVE)) {
        // The far edges move before left and top are overwritten, which keeps the size: 10..110
        // moved to x = 30 becomes 30..130.
        frame.right += x - frame.left;
        frame.bottom += y - frame.top;
        frame.left = x;
        frame.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        frame.right = frame.left + width;
        frame.bottom = frame.top + height;
    }
    RECT b = window->native ? sys().backend->frame_borders(window->native) : RECT{};
    // x, y, width and height describe the frame, while the window stores its client area; the
    // borders are taken off here, as GetWindowRect adds them.
    window->client = RECT{frame.left + b.left, frame.top + b.top, frame.right - b.right, frame.bottom - b.bottom};
    if (window->native) sys().backend->set_client_rect(window->native, window->client);
    return true;
}

bool IsTopmost(HWND window) { return Alive(window) && window->topmost; }

bool GetWindowRect(HWND window, RECT& rect)
{
    if (!Alive(window)) return false;
    // The backend is asked for the current position and gets the cached one as the last known.
    RECT c = window->native ? sys().backend->client_rect(window->native, window->client) : window->client;
    RECT b = window->native ? sys().backend->frame_borders(window->native) : RECT{};
    rect = RECT{c.left - b.left, c.top - b.top, c.right + b.right, c.bottom + b.bottom};
    return true;
}

bool GetClientRect(HWND window, RECT& rect)
{
    if (!Alive(window)) return false;
    RECT c = window->native ? sys().backend->client_rect(window->native, window->client) : window->client;
    // The origin is 0,0 by definition; use ClientToScreen to place it on the desktop.
    rect = RECT{0, 0, RectWidth(c), RectHeight(c)};
    return true;
}

bool InvalidateRect(HWND window)
{
    if (window && !Alive(window)) return false;
    // Null means all windows. Those without a native part have nothing to paint and are passed
    // over.
    for (auto& w : sys().windows)
        if ((!window || w.get() == window) && w->native) PostMessage(w.get(), WM_PAINT, 0, 0);
    return true;
}

bool SetWindowFullScreen(HWND window, int mode)
{
    if (!Alive(window)) return false;
    if (window->native) {
        // On refusal the recorded mode stays as it was.
        if (!sys().backend->set_full_screen(window->native, mode)) return false;
        // The window system may restore a size of its own (the display's, without a window
        // manager); the window goes back to the placement it was given last.
        if (mode == 0) sys().backend->set_client_rect(window->native, window->client);
    }
    window->fullScreen = mode;
    return true;
}

int GetWindowFullScreen(HWND window) { return Alive(window) ? window->fullScreen : 0; }

bool AdjustWindowRectEx(RECT& rect, DWORD style, bool, DWORD)
{
    // Without a full caption the rectangle is left as it is.
    if ((style & WS_CAPTION) != WS_CAPTION) return true;
    // Decorations belong to the window manager and lie outside the client area; a shown window
    // reports them, before that they count as none.
    for (auto& w : sys().windows) {
        // The first native window stands for all, since the rectangle belongs to no window in
        // particular.
        if (!w->native) continue;
        RECT b = sys().backend->frame_borders(w->native);
        rect = RECT{rect.left - b.left, rect.top - b.top, rect.right + b.right, rect.bottom + b.bottom};
        break;
    }
    return true;
}

// --- Displays -------------------------------------------------------------------------------

int GetSystemMetrics(int index)
{
    RECT primary = DisplayRect(0);
    switch (index) {
    case SM_CXSCREEN: return RectWidth(primary);
    case SM_CYSCREEN: return RectHeight(primary);
    case SM_CYVSCROLL: return 17;
    default: return 0;
    }
}

// Picks the display with the largest overlap; `flags` matters only when there is none. The result
// is the index plus one, with 0 for no display.
HMONITOR MonitorFromRect(const RECT& rect, DWORD flags)
{
    int best = -1;
    long bestArea = 0;
    long bestDistance = -1;
    int nearest = 0;
    for (int i = 0; i < DisplayCount(); ++i) {
        RECT d = DisplayRect(i);
        long w = std::min(rect.right, d.right) - std::max(rect.left, d.left);
        long h = std::min(rect.bottom, d.bottom) - std::max(rect.top, d.top);
        // Both sides must be positive: two negative ones would multiply to a positive area. On
        // equal overlap the lower index wins.
        if (w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            best = i;
        }
        // Measured from the top-left corner of the rectangle: with left at 2000 and a display
        // ending at 1920, dx is 80. Squares suffice for comparing.
        long dx = std::max<long>({0, d.left - rect.left, rect.left - d.right});
        long dy = std::max<long>({0, d.top - rect.top, rect.top - d.bottom});
        if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            nearest = i;
        }
    }
    if (best >= 0) return best + 1;
    if (flags == MONITOR_DEFAULTTONEAREST) return nearest + 1;
    if (flags == MONITOR_DEFAULTTOPRIMARY) return 1;
    return 0;
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r;
    // A dead window counts as touching no display, and "nearest" then means the first one.
    if (!GetWindowRect(window, r)) return flags == MONITOR_DEFAULTTONULL ? 0 : 1;
    return MonitorFromRect(r, flags);
}

bool GetMonitorRect(HMONITOR monitor, RECT& rect)
{
    if (monitor <= 0 || monitor > DisplayCount()) return false;
    rect = DisplayRect(static_cast<int>(monitor - 1));
    return true;
}

int GetMonitorDpi(HMONITOR monitor)
{
    if (monitor <= 0 || monitor > DisplayCount() || !sys().backend) return 96;
    int dpi = sys().backend->display_dpi(static_cast<int>(monitor - 1));
    return dpi > 0 ? dpi : 96;
}

bool EnumDisplaySettings(int modeNumber, display_mode_t& mode)
{
    auto modes = sys().backend ? sys().backend->display_modes(0) : sys().modes;
    // Callers can count up from 0 until this returns false.
    if (modeNumber < 0 || modeNumber >= static_cast<int>(modes.size())) return false;
    mode = modes[modeNumber];
    return true;
}

// --- Pointer and keys -----------------------------------------------------------------------

bool GetCursorPos(POINT& point)
{
    point = sys().backend ? sys().backend->cursor_pos() : sys().cursor;
    return true;
}

bool SetCursorPos(int x, int y)
{
    if (sys().backend)
        sys().backend->warp_cursor(POINT{x, y});
    else
        sys().cursor = POINT{x, y};
    return true;
}

bool ScreenToClient(HWND window, POINT& point)
{
    if (!Alive(window)) return false;
    RECT c = window->native ? sys().backend->client_rect(window->native, window->client) : window->client;
    // With a client area starting at 100, a screen x of 130 becomes 30; a point left of it becomes
    // negative.
    point.x -= c.left;
    point.y -= c.top;
    return true;
}

bool ClientToScreen(HWND window, POINT& point)
{
    if (!Alive(window)) return false;
    RECT c = window->native ? sys().backend->client_rect(window->native, window->client) : window->client;
    point.x += c.left;
    point.y += c.top;
    return true;
}

HCURSOR LoadArrowCursor() { return &sys().arrow; }

HCURSOR CreateColourCursor(const std::uint32_t* argb, int width, int height, int hotX, int hotY)
{
    if (!argb || width <= 0 || height <= 0) return nullptr;
    void* native = sys().backend ? sys().backend->create_cursor(argb, width, height, hotX, hotY) : nullptr;
    // Belongs to the caller until DestroyCursor. If the backend can't make the cursor, a handle
    // still comes back, and selecting it hides the pointer.
    return new HCURSOR__{native, false};
}

void DestroyCursor(HCURSOR cursor)
{
    if (!cursor || cursor == &sys().arrow) return;
    // Deselected first, so neither the backend nor `current` is left with a deleted cursor.
    if (sys().current == cursor) SetCursor(nullptr);
    if (cursor->native && sys().backend) sys().backend->destroy_cursor(cursor->native);
    delete cursor;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = sys().current;
    sys().current = cursor;
    if (sys().backend) sys().backend->show_cursor(cursor ? cursor->native : nullptr, cursor && cursor->arrow);
    return old;
}

// The state right now, straight from the backend, whatever messages are still waiting; GetKeyState
// answers for the last message taken.
std::int16_t GetAsyncKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255 || !sys().backend) return 0;
    return sys().backend->key_down(virtualKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

std::int16_t GetKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 255 || !sys().backend) return 0;
    // 0x8000 is the sign bit, so a held key gives a negative number. Bit 0 tells whether the key
    // is toggled on, as with Caps Lock.
    std::int16_t v = sys().heldAtMessage[virtualKey] ? static_cast<std::int16_t>(0x8000) : 0;
    if (sys().backend->key_toggled(virtualKey)) v |= 1;
    return v;
}

void SetTextInput(bool open)
{
    sys().textInput = open;
    if (sys().backend) sys().backend->text_input(open);
}

bool IsTextInputOpen() { return sys().textInput; }

// --- Messages -------------------------------------------------------------------------------

bool IsInputMessage(UINT message)
{
    return message == WM_INPUT || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        // Released again before Enqueue, which takes the same lock.
        std::lock_guard lock(sys().queueLock);
        if (window && !Alive(window)) return false;
    }
    Enqueue(MSG{window, message, wParam, lParam, 0, {}});
    // The loop may be asleep in GetMessage; without this the message would wait for the next event
    // or timer.
    if (sys().backend) sys().backend->wake();
    return true;
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard lock(sys().queueLock);
        sys().quitPosted = true;
        // A second call before the first is taken replaces the code; one quit is delivered.
        sys().quitCode = exitCode;
    }
    if (sys().backend) sys().backend->wake();
}

// Calls the procedure directly and returns its answer, past the queues and before anything waiting
// there.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Alive(window) || !window->proc) return 0;
    return window->proc(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    // A procedure that wants to ask before closing must handle WM_CLOSE itself and not pass it on.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
        // Posted rather than destroyed here, so the window's procedure still gets its say on
        // WM_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) PostMessage(window, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_MINIMIZE) ShowWindow(window, SW_MINIMIZE);
        return 0;
    default: return 0;
    }
}

bool PeekMessage(MSG& msg, HWND window, UINT first, UINT last, UINT remove)
{
    // Runs even if a message is already waiting, so polling keeps events and timers coming in.
    Pump();
    return TakeMessage(msg, window, first, last, (remove & PM_REMOVE) != 0);
}

int GetMessage(MSG& msg, HWND window, UINT first, UINT last)
{
    // Also nonzero: a loop that tests only for 0 would not end on it.
    if (!sys().backend) return -1;
    for (;;) {
        Pump();
        if (TakeMessage(msg, window, first, last, true)) return msg.message == WM_QUIT ? 0 : 1;
        // Wakes for an event, a wake() or the next timer, then starts over; a message that the
        // filter rejects stays queued and the wait begins again.
        sys().backend->wait(MillisecondsToNextTimer());
    }
}

bool TranslateMessage(const MSG&)
{
    // Characters arrive as WM_CHAR from the window system's text input already.
    return false;
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (msg.message == WM_TIMER && msg.lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        bool live = false;
        // The timer may have been killed after this message was taken out, so its callback runs
        // only if the timer still exists. The call comes after the loop because it may change the
        // list.
        for (auto& t : sys().timers)
            if (t.window == msg.hwnd && t.id == msg.wParam) live = true;
        if (live) proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
        return 0;
    }
    if (!msg.hwnd) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc)
{
    auto& s = sys();
    if (window && !Alive(window)) return 0;
    // The caller's id is ignored without a window; the new one is returned and needed for
    // KillTimer.
    if (!window) id = s.nextTimerId++;
    // A period of 0 would be due again at each pump.
    UINT period = std::max<UINT>(milliseconds, 1);
    for (auto& t : s.timers) {
        if (t.window == window && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = clock_t_::now() + std::chrono::milliseconds(period);
            // With a window the result just says success; the id is the one the caller passed.
            return window ? 1 : id;
        }
    }
    s.timers.push_back(timer_t_{window, id, period, proc, clock_t_::now() + std::chrono::milliseconds(period)});
    return window ? 1 : id;
}

bool KillTimer(HWND window, UINT_PTR id)
{
    auto& s = sys();
    auto before = s.timers.size();
    s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                  [&](const timer_t_& t) { return t.window == window && t.id == id; }),
                   s.timers.end());
    std::lock_guard lock(s.queueLock);
    // Also drops a tick already queued, so none arrives from the queue after the timer is gone.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                                 [&](const MSG& m) {
                                     return m.message == WM_TIMER && m.hwnd == window && m.wParam == id;
                                 }),
                  s.queue.end());
    return s.timers.size() != before;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

DWORD GetMessageTime() { return Now(); }

// --- Backend bookkeeping --------------------------------------------------------------------

HWND WindowFromNative(const void* native)
{
    if (!native) return nullptr;
    for (auto& w : sys().windows)
        if (w->native == native) return w.get();
    return nullptr;
}

void* NativeFromWindow(HWND window) { return Alive(window) ? window->native : nullptr; }

void NoteWindowMinimized(HWND window, bool minimized)
{
    if (Alive(window)) window->minimized = minimized;
}

void NoteWindowMoved(HWND window, const RECT& client)
{
    if (Alive(window)) window->client = client;
}

void NoteForeground(HWND window, bool active)
{
    // A loss counts only for the window that is recorded: if B's gain is reported before A's loss,
    // B stays in front.
    if (active)
        sys().foreground = window;
    else if (sys().foreground == window)
        sys().foreground = nullptr;
}

// --- Headless control -----------------------------------------------------------------------

void SetHeadlessKeyState(int virtualKey, bool down, bool toggled)
{
    if (virtualKey <= 0 || virtualKey > 255) return;
    sys().keys[virtualKey] = down;
    // Set as well because no key message passes through the queue here, and GetKeyState reads this
    // table.
    sys().heldAtMessage[virtualKey] = down;
    sys().toggles[virtualKey] = toggled;
}

void SetHeadlessCursorPos(int x, int y) { sys().cursor = POINT{x, y}; }

void QueueHeadlessEvent(const MSG& msg)
{
    {
        std::lock_guard lock(sys().queueLock);
        // Held back until the next pump, so test events enter the queues by the same way as real
        // ones.
        sys().headlessEvents.push_back(msg);
    }
    if (sys().backend) sys().backend->wake();
}

void SetHeadlessDesktop(int width, int height, std::vector<display_mode_t> modes)
{
    sys().desktopWidth = width;
    sys().desktopHeight = height;
    sys().modes = std::move(modes);
}

void SetHeadlessForeground(HWND window) { sys().foreground = window; }

// The headless backend reads the state above.
namespace detail {
// The index is not checked; callers keep it within 0 to 255.
bool HeadlessKey(int vk) { return sys().keys[vk] != 0; }
bool HeadlessToggle(int vk) { return sys().toggles[vk] != 0; }
// A reference, so the backend can move the pointer through it.
POINT& HeadlessCursor() { return sys().cursor; }
RECT HeadlessDesktop() { return RECT{0, 0, sys().desktopWidth, sys().desktopHeight}; }
std::vector<display_mode_t> HeadlessModes() { return sys().modes; }

void TakeHeadlessEvents(const message_sink_t& sink)
{
    std::deque<MSG> events;
    {
        std::lock_guard lock(sys().queueLock);
        // Swapped out under the lock and delivered without it: the sink enqueues and takes the
        // same lock. Events added meanwhile wait for the next pump.
        events.swap(sys().headlessEvents);
    }
    for (const MSG& event : events) sink(event);
}
}  // namespace detail

}  // namespace rothmel::win
