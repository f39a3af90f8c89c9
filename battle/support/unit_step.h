// One unit's step of one cell, as the player's step command and the units' test stage take it:
// the move order, the unit's new cell and facing, and for the player the look around its new
// cell. And what keeps the player from a step, with the battle log's line about it: a refused
// step costs no turn, so the line is all the player learns of it.
#pragma once
#include <cstdint>

#include "battle/act/order.h"

namespace rothmel::battle {

class system_t;
namespace unit {
class unit_t;
}

// False, and nothing changes, when the cell in that direction is closed or taken by a unit the
// unit may not pass (the player passes its companions, who make way in their turn).
bool step_unit_one_cell(system_t& system, unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction);

enum class step_block_t { open, wall, seen_unit, unseen_unit };

struct step_blocker_t {
    step_block_t kind = step_block_t::open;
    // The record id of a unit in the way; 0 otherwise.
    std::int32_t race = 0;
};

// A closed cell (or, for a diagonal, a closed corner beside it) is a wall; otherwise the first unit
// standing there, told apart by whether the player can see it; open when nothing stands in the
// way of the cells.
step_blocker_t step_blocker(unit::unit_t& unit, std::int32_t direction);

// The battle log's line about a step the unit cannot take; nothing when the way is open.
void append_blocked_step_line(act::order_list_t& orders, unit::unit_t& unit, std::int32_t direction);

}  // namespace rothmel::battle
