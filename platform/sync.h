// Locks and events with the Windows meaning, on the standard library's primitives.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace rothmel::platform {

// A Windows critical section: a lock the owning thread may take again.
using critical_section_t = std::recursive_mutex;
using critical_section_lock_t = std::lock_guard<critical_section_t>;

// Wait without a time limit.
inline constexpr std::uint32_t INFINITE = 0xFFFFFFFFu;

// A Windows event. An auto-reset event lets one waiter through per set and clears itself;
// a manual-reset event stays set until reset and lets every waiter through.
class event_t {
public:
    enum class reset_t { automatic, manual };

    explicit event_t(reset_t mode = reset_t::automatic, bool initiallySet = false);
    event_t(const event_t&) = delete;
    event_t& operator=(const event_t&) = delete;

    void set();
    void reset();
    // True when the event was set within the time (0 only tests it); an auto-reset event is
    // cleared by the wait that sees it set.
    bool wait(std::uint32_t milliseconds = INFINITE);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manual_;
    bool set_;
};

// True on the process's first thread, the one that runs main and the message loop.
bool IsMainThread();

}  // namespace rothmel::platform
