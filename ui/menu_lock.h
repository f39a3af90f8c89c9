// The menu toolkit's one process-wide lock. Registry operations call each other while holding it,
// and the callbacks they make may call back in, so it is re-entrant.
#pragma once
#include <cstdint>
#include <mutex>

namespace rothmel::menu2 {

std::recursive_mutex& GetMenuLock();

using menu_lock_t = std::lock_guard<std::recursive_mutex>;

// The next value of a counter that skips 0 (0 means "never" to the counters' readers).
constexpr std::uint32_t NextNonZero(std::uint32_t value) { return value + 1 == 0 ? 1 : value + 1; }

// Serial numbers shared by every widget and appearance: they count up from 1 and start again at 1
// once every numbered object is gone.
class object_serial_t {
public:
    object_serial_t();
    ~object_serial_t();
    object_serial_t(const object_serial_t&) = delete;
    object_serial_t& operator=(const object_serial_t&) = delete;

    std::uint32_t value() const { return value_; }

private:
    std::uint32_t value_;
};

}  // namespace rothmel::menu2
