// The cells a ranged attack of the active player flies over on its way to the aimed cells, and
// the hidden traps there, which the shot reveals.
#pragma once
#include <vector>

#include "battle/act/action.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// A one-cell user aiming at one cell in a straight or diagonal line passes the cells strictly
// between; otherwise each aimed cell is reached along a line sampled every quarter cell from the
// user's centre. Sorted cell numbers, without the user's cells, the aimed cells and points off
// the floor.
std::vector<stratum::grid_no> ranged_path(const stratum::both_edge_t& user_area,
                                          const std::vector<stratum::horizontal_t>& aimed_cells);

// Every hidden trap on the cells shows itself: its actor lights up with its sound.
void reveal_path_traps(system_t& system, act::action_t& order, const std::vector<stratum::grid_no>& cells);

}  // namespace rothmel::battle::logic
