/*
 * Keeps the lock and the serial numbers in function-local statics, so each exists from its first
 * use, even during static initialisation.
 */
#include "ui/menu_lock.h"

namespace rothmel::menu2 {
namespace {

struct serial_counter_t {
    std::uint32_t counter = 0;
    std::uint32_t live = 0;
};

serial_counter_t& SerialCounter()
{
    static serial_counter_t counter;
    return counter;
}

}  // namespace

std::recursive_mutex& GetMenuLock()
{
    static std::recursive_mutex lock;
    return lock;
}

object_serial_t::object_serial_t()
{
    menu_lock_t lock(GetMenuLock());
    serial_counter_t& serials = SerialCounter();
    ++serials.live;
    value_ = ++serials.counter;
}

object_serial_t::~object_serial_t()
{
    menu_lock_t lock(GetMenuLock());
    serial_counter_t& serials = SerialCounter();
    // With serials 1 to 3 given out, the next is 4 until all three objects are gone.
    if (--serials.live == 0) serials.counter = 0;
}

}  // namespace rothmel::menu2
