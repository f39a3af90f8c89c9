// A collected turn HP change made real: the unit's new HP, one HP-change order, a pop-up number
// per recorded amount, and, when the HP falls below 1, the unit's death (out of the unit map,
// its death line, cry and animation, and the defeat of a hostile unit).
#pragma once

#include "battle/act/order.h"
#include "battle/unit/turn_hp_changes.h"

namespace rothmel::battle::unit {

class valet_unit_t;

// True when the unit is dead afterwards.
bool apply_hp_change(act::order_list_t& orders, unit_t& unit, hp_change_t& record, unit_t* other);

// A collected change of the turn code, when it holds anything, applied; a companion that dies of
// it falls with its link released, any other unit dies by nobody's hand. True on a death.
bool apply_hp_then_npc_death(act::order_list_t& orders, valet_unit_t& valet, hp_change_t& record, unit_t* other);
bool apply_hp_then_unit_death(act::order_list_t& orders, unit_t& unit, hp_change_t& record, unit_t* other);

}  // namespace rothmel::battle::unit
