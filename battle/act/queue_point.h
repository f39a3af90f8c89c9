// Where a toppable order's commands go: its start, or a wait pushed onto it first.
#pragma once
#include "battle/act/order.h"

namespace rothmel::battle::act {

// The start as a node, for bodies whose order takes no time on the units' track; empty when the
// start is a container (the order then waits for nothing either).
driver::node_ptr start_node(const start_t& start);

// The start itself, or, when delay > 0, a wait of that long pushed onto it.
start_t delayed_start(const Interface::interface_t& facade, const start_t& start, double delay);

}  // namespace rothmel::battle::act
