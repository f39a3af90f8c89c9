// A collected turn HP change made real: the unit's new HP, one HP-change order, a pop-up number
// per recorded amount, and, when the HP falls below 1, the unit's death (out of the unit map,
// its death line, cry and animation, and the defeat of a hostile unit).
#pragma once

#include "battle/act/order.h"
#include "battle/unit/turn_hp_changes.h"

namespace rothmel::battle::unit {

// True when the unit is dead afterwards.
bool apply_hp_change(act::order_list_t& orders, unit_t& unit, hp_change_t& record, unit_t* other);

}  // namespace rothmel::battle::unit
