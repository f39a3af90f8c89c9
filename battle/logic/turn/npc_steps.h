// One cell's step of a unit and the walk over candidate steps that the movement routines share.
// Every step of the battle logic goes through step_unit: it may turn the wanted direction into
// another (a confused unit, one that veers, a stealthy one keeping out of reach), moves the unit
// and appends its one move order.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// One candidate step: direction -1 stays on the point.
struct direction_record_t {
    direction_record_t(stratum::horizontal_t point, std::int32_t direction);

    std::int32_t direction = -1;
    std::int32_t x = 0;
    std::int32_t z = 0;
    // -1 outside the floor.
    std::int32_t cell = -1;
};

// step_mode 2 tests with movement kind 3 and never veers; 1 skips the veer's first chance; any
// non-zero mode gives an NPC the quicker pace. avoid_traps keeps the veer off the special traps
// and switches the side step off. Direction 8 moves nothing but still turns and orders. The
// caller has tested the direction; always true (a confused unit may stay without an order).
// While the "BtlSkipEnable" setting is on, the player's steps never stop for what they notice.
bool step_unit(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t avoid_traps,
               std::int32_t direction, bool no_confusion);

// The eight directions from the unit's low corner, shuffled with its move engine.
std::vector<direction_record_t> shuffled_directions(unit::unit_t& unit);

// Steps in the first record the unit can step in (1); -1 when a stay record comes first; 0 when
// none could be stepped.
std::int32_t try_steps(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                       std::int32_t avoid_traps, const std::vector<direction_record_t>& list, std::int32_t kind);
bool try_steps_for_mode(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                        std::int32_t avoid_traps, const std::vector<direction_record_t>& list);

}  // namespace rothmel::battle::logic
