/*
 * Gives each registered dialog its own periodic timer, all of which feed one shared trim. The
 * timers, the next due time and the hooks sit in one registry guarded by DialogTimerLock.
 */
#include "app/dialog_timer.h"

#include <unordered_map>

#include "base/work_buffer.h"
#include "platform/clock.h"
#include "platform/win/dialog/dialog.h"

namespace {

constexpr UINT_PTR kDialogTimerId = 0x7E10;
constexpr UINT kPeriodMs = 100;
constexpr double kTrimInterval = 0.1;

struct registry_t {
    std::unordered_map<HWND, UINT_PTR> timers;
    double next_trim = 0.0;
    std::function<void()> trim = RefreshWorkStringBuffer;
    std::function<double()> now = GetElapsedSeconds;
};

registry_t& Registry()
{
    static registry_t registry;
    return registry;
}

void DialogTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    std::lock_guard guard(DialogTimerLock());
    registry_t& r = Registry();
    const double now = r.now();
    // The due time is shared by all dialogs: if timers fire at 5.00, 5.03 and 5.06, the first
    // trims and moves it to 5.10, and the others pass.
    if (now > r.next_trim) {
        r.next_trim = now + kTrimInterval;
        r.trim();
    }
}

}  // namespace

std::recursive_mutex& DialogTimerLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int StartDialogTimer(HWND dialog)
{
    registry_t& r = Registry();
    if (r.timers.count(dialog) != 0)
        return 1;
    if (!rothmel::win::SetDialogTimer(dialog, kDialogTimerId, kPeriodMs, DialogTimerProc))
        return 0;
    // Entered only after the timer was set, so a failed start leaves no entry and can be tried
    // again.
    r.timers.emplace(dialog, kDialogTimerId);
    return 1;
}

void StopDialogTimer(HWND dialog)
{
    if (!dialog)
        return;
    std::lock_guard guard(DialogTimerLock());
    registry_t& r = Registry();
    const auto found = r.timers.find(dialog);
    if (found != r.timers.end()) {
        rothmel::win::KillDialogTimer(dialog, found->second);
        r.timers.erase(found);
    }
    if (r.timers.empty())
        r.trim();
}

void SetDialogTimerHooks(std::function<void()> trim, std::function<double()> now)
{
    std::lock_guard guard(DialogTimerLock());
    registry_t& r = Registry();
    r.trim = trim ? std::move(trim) : std::function<void()>(RefreshWorkStringBuffer);
    r.now = now ? std::move(now) : std::function<double()>(GetElapsedSeconds);
    // A new clock may run behind the old one; a due time kept from before could hold off trimming
    // for long.
    r.next_trim = 0.0;
}
