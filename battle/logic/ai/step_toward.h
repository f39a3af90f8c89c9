// One greedy step of an NPC towards a rectangle of cells: the steps (and staying, when allowed)
// ranked by how near they bring the unit, the best one that can be made taken. No path search:
// the approach routine hands over an intermediate cell when the target is out of reach.
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// 1 when the unit stepped or staying ranked best, 0 when no candidate could be taken. Without
// no_stay, staying competes (and wins every full tie); avoid_traps 1 ranks steps onto special
// traps last and passes on to the step. In a corridor only the four straight steps count.
// Always leaves the controller's goal cell at -1.
std::int32_t step_toward_area(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, bool no_stay,
                              std::int32_t avoid_traps, const stratum::both_edge_t& target);
bool step_toward_cell(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, bool no_stay,
                      std::int32_t avoid_traps, stratum::horizontal_t point);

// Whether the battle's floor holds a special trap anywhere.
bool floor_has_special_trap(system_t& battle);

}  // namespace rothmel::battle::logic
