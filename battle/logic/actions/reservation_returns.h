// The work a reservation leaves for later: the reserving unit taken off the grid, its floor
// objects of a kind removed when the reservation ends, and a reserved unit brought back onto the
// floor near where it left (or a wanted place), each queued for the presentation.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle {
class system_t;
namespace unit {
class unit_t;
}
}  // namespace rothmel::battle

namespace rothmel::battle::logic {

// How many spiral cells a returning unit tries around its place before it takes the place itself.
inline constexpr std::int32_t kReturnSpiralTries = 99;

struct removed_objects_t {
    std::vector<std::int32_t> numbers;
    bool any = false;
};
// The floor objects whose record is of the kind leave the index; their object numbers in the
// order the walk met them.
removed_objects_t remove_floor_objects_of_kind(system_t& system, std::int32_t kind);

// An object reservation's end: one del-unit-actor order per object removed.
void emit_del_unit_actors(const data::reserve_t& record, act::order_list_t& orders, system_t& system);

// The reserving unit leaves the grid (its area far off the floor), its hold let go; the order's
// user record takes its area and facing.
void move_unit_off_map(act::action_t& order, unit::unit_t& unit);

// The cell is passable for the unit and inside no registered unit's area.
bool cell_free_of_units(system_t& system, const unit::unit_t& unit, stratum::horizontal_t cell);

struct return_placement_t {
    bool turned = false;
    bool moved = false;
};
// A unit off the floor lands on its saved cell, or the wanted area's middle, or the first free
// spiral cell around it, or there after all; a wanted area also turns it toward that area.
return_placement_t place_returning_unit(const data::reserve_t& record, system_t& system, unit::unit_t& unit,
                                        const std::optional<stratum::both_edge_t>& wanted);

// A unit reservation's early end inside a skill use: the owner comes back, its user record follows.
void return_reserved_unit(const data::reserve_t& record, act::action_t& order, system_t& system);
// A unit reservation's end at a turn's end: the owner comes back with an immediate move order.
void erase_units_step(const data::reserve_t& record, act::order_list_t& orders, system_t& system);

// Fills the battle's reservation hooks with the steps above.
void install_reservation_steps(system_t& system);

}  // namespace rothmel::battle::logic
