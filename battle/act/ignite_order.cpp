/*
 * Pushes the target's ignite command at the start and lets later work go on beside it.
 */
#include "battle/act/ignite_order.h"

#include "battle/act/queue_point.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle::act {

void ignite_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.ignite(target, true, false));
    out = start_node(start);
}

}  // namespace rothmel::battle::act
