/*
 * Gives an order's commands their place: the cast yields null for a start that is no node, and a
 * delay of zero or less returns the start untouched.
 */
#include "battle/act/queue_point.h"

namespace rothmel::battle::act {

driver::node_ptr start_node(const start_t& start) { return std::dynamic_pointer_cast<driver::node_t>(start); }

start_t delayed_start(const Interface::interface_t& facade, const start_t& start, double delay)
{
    if (delay > 0.0)
        return start->push(facade.wait_time(delay));
    return start;
}

}  // namespace rothmel::battle::act
