// One unit's step of one cell, as the player's step command and the units' test stage take it:
// the move order, the unit's new cell and facing, and for the player the look around its new
// cell.
#pragma once
#include <cstdint>

#include "battle/act/order.h"

namespace rothmel::battle {

class system_t;
namespace unit {
class unit_t;
}

// False, and nothing changes, when the cell in that direction is closed or taken.
bool step_unit_one_cell(system_t& system, unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction);

}  // namespace rothmel::battle
