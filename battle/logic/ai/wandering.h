// An NPC's steps without a target to reach: away from points or a unit, on through corridors
// without going back over its trail, towards an exit of its room, or towards the exit on its own
// side of a threat.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Steps where the farthest of the points is farthest (Chebyshev in a room, Manhattan in a
// corridor); false with no points or no step.
bool flee_from_points(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                      const std::vector<stratum::float_point_t>& points);
// Away from the threat's centre and from every watching NPC's, the unit's own among them.
bool flee_from_unit(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, const unit::unit_t& threat);
// 0 with no history (nothing drawn), 1 stepped, -1 no direction could be stepped. Cells not
// visited come first, then the one visited longest ago.
std::int32_t wander_by_memory(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode);
// Towards the goal exit of the room, chosen when there is none: an exit missing from the exit
// memory first, else the one remembered longest ago.
bool roam_room(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t room);
// Towards the exit nearest the unit among those nearer to it than to the threat.
bool retreat_in_room(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t room,
                     const unit::unit_t& threat);

}  // namespace rothmel::battle::logic
