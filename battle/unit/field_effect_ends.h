// The ends of field-wide effects: the time stop and the loss count down once per player turn
// end and end at zero with a log line and an order that gives the screen back; the darkness
// ends as soon as no unit on the field carries the passive that keeps it.
#pragma once

#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {

class unit_t;

// `unit` is the player's unit the log line names.
void restore_the_world(unit_t& unit, act::order_list_t& orders, unit_t* other);
void end_loss(unit_t& unit, act::order_list_t& orders, unit_t* other);
// `shown` picks the order's second flag byte.
void push_show_dark(system_t& battle, act::order_list_t& orders, unit_t* other, bool shown);
void push_show_dark_so(system_t& battle, act::action_t& action);

}  // namespace rothmel::battle::unit
