/*
 * Hands out a reference to the one process-wide stamp, initially 0.
 */
#include "battle/support/order_stamp.h"

namespace rothmel::battle {

std::uint64_t& order_stamp()
{
    static std::uint64_t stamp = 0;
    return stamp;
}

}  // namespace rothmel::battle
