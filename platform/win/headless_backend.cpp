// The window system without a display: windows exist only as state, events come from the tests
// (posted messages and queued events), and a wait sleeps on a condition until something arrives.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/win/window_backend.h"

namespace rothmel::win {
namespace detail {
bool HeadlessKey(int vk);
bool HeadlessToggle(int vk);
// This is a reference because warp_cursor assigns through it and cursor_pos reads the same point,
// so a warp shows at once.
POINT& HeadlessCursor();
RECT HeadlessDesktop();
std::vector<display_mode_t> HeadlessModes();
void TakeHeadlessEvents(const message_sink_t& sink);
}  // namespace detail

namespace {

class headless_backend_t final : public window_backend_t {
public:
    // There is no native window to hand out, so the handle is null; the methods here that take a
    // handle ignore it.
    void* create_native(HWND, std::u16string_view, const RECT&) override { return nullptr; }
    void destroy_native(void*) override {}
    void set_title(void*, std::u16string_view) override {}
    void set_icon(void*, const window_icon_t*) override {}
    void set_client_rect(void*, const RECT&) override {}
    // With no window manager to move or resize anything, the rectangle the caller already knows is
    // the answer.
    RECT client_rect(void*, const RECT& known) override { return known; }
    void set_visible(void*, bool) override {}
    void set_minimized(void*, bool) override {}
    void set_bordered(void*, bool) override {}
    void set_topmost(void*, bool) override {}
    bool set_full_screen(void*, int) override { return true; }
    void raise(void*) override {}
    RECT frame_borders(void*) override { return RECT{}; }

    std::vector<RECT> displays() override { return {detail::HeadlessDesktop()}; }
    std::vector<display_mode_t> display_modes(int) override { return detail::HeadlessModes(); }
    int display_dpi(int) override { return 96; }

    bool key_down(int vk) override { return detail::HeadlessKey(vk); }
    bool key_toggled(int vk) override { return detail::HeadlessToggle(vk); }
    POINT cursor_pos() override { return detail::HeadlessCursor(); }
    void warp_cursor(POINT screen) override { detail::HeadlessCursor() = screen; }
    void* create_cursor(const std::uint32_t*, int, int, int, int) override { return nullptr; }
    void destroy_cursor(void*) override {}
    void show_cursor(void*, bool) override {}
    void text_input(bool) override {}

    void pump(const message_sink_t& sink) override { detail::TakeHeadlessEvents(sink); }

    // A negative time waits without limit, and zero only tests the flag. Waiting on the flag
    // rather than on the bare condition means a wake sent before the wait still counts, and a
    // spurious wakeup goes back to sleep.
    void wait(int milliseconds) override
    {
        std::unique_lock lock(mutex_);
        auto woken = [&] { return woken_; };
        if (milliseconds < 0)
            condition_.wait(lock, woken);
        else
            condition_.wait_for(lock, std::chrono::milliseconds(milliseconds), woken);
        // The flag is cleared under the lock, also after a timeout. Several wakes before one wait
        // therefore merge into a single return.
        woken_ = false;
    }

    void wake() override
    {
        {
            // Setting the flag under the mutex keeps a waiter from missing it between its test and
            // its sleep. The lock is released before the notify, so the woken thread need not
            // block on it.
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<window_backend_t> MakeHeadlessBackend() { return std::make_unique<headless_backend_t>(); }

}  // namespace rothmel::win
