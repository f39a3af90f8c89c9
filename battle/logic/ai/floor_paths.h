// Thin readers of the floor's routes and traced corridors that the approach routine follows.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// Where a corridor runs between two of its cells: the first and last cell strictly between them
// in the corridor's walking order (equal when fewer than two lie between, -1 when none does), and
// whether the `to` cell comes first in that order.
struct corridor_span_t {
    bool reversed = false;
    stratum::grid_no first = -1;
    stratum::grid_no last = -1;
    // The cell before `last` in walking order, -1 when there is none.
    stratum::grid_no before_last = -1;
    bool found = false;
};

// Both cells on one traced corridor, no avoided cell between them; found false otherwise.
corridor_span_t corridor_span(const stratum::floor_t& floor, stratum::grid_no from, stratum::grid_no to,
                              std::span<const stratum::grid_no> avoided);
// The floor's route through rooms and exits; {from, to} within one room, empty when cut off.
std::vector<stratum::grid_no> route_cells(const stratum::floor_t& floor, stratum::grid_no from, stratum::grid_no to,
                                          std::span<const stratum::grid_no> avoided);
// The cells of units whose record marks them as obstacles (fixtures), ascending.
std::vector<stratum::grid_no> obstacle_cells(const system_t& battle);

}  // namespace rothmel::battle::logic
