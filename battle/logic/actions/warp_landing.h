// Where a warp puts a unit: the traps its mode aims for, the ones far enough away, the cells that
// can take the unit on or around them while the party it carries along is lifted off the floor,
// the seeded pick among them, and a free room cell away from the unit when none is left.
#pragma once
#include <cstdint>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
namespace unit {
class unit_t;
}
}  // namespace rothmel::battle

namespace rothmel::battle::logic {

using warp_cells_t = std::vector<stratum::horizontal_t>;

// Mode 1: the cell of the trap its target code picks; mode 2: the cells of the type-4 traps in
// the floor index's order; any other mode: none.
warp_cells_t warp_candidates(system_t& system, std::int32_t mode);

// With two candidates or more: those farther than 6 from the area when there are any, else those
// farther than 3, else all of them.
void keep_distant_candidates(warp_cells_t& candidates, const stratum::both_edge_t& area);

// The candidates the unit can stand on (its own cell counts), else the passable cells within
// three rings of them, else its own cell when the rings met it, else none. While they are tried
// the player's companions and the unit it holds are lifted off the floor.
void keep_landing_cells(system_t& system, unit::unit_t& unit, warp_cells_t& candidates);

// The destination: the only candidate, one drawn from the warp's seed word, or with none a free
// room cell away from the unit (outside its area widened by 3, then outside its area), else its
// own cell.
stratum::horizontal_t pick_destination(system_t& system, unit::unit_t& unit, const warp_cells_t& candidates);

}  // namespace rothmel::battle::logic
