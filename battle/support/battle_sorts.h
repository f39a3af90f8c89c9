// The orders in which the battle logic visits units, per-target records, cells and ids, and the
// ordered searches that go with them. Every order here is deterministic for the same input, so
// that a replay from the same seeds takes the same decisions.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/unit/unit_snapshot.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

namespace unit {
class object_t;
class unit_t;
}  // namespace unit

using weak_unit_list_t = std::vector<std::weak_ptr<unit::unit_t>>;
using turn_order_less_t = std::function<bool(const std::weak_ptr<unit::unit_t>&, const std::weak_ptr<unit::unit_t>&)>;

// The turn step's two passes. The turn code's comparators need not be strict weak orders, so
// both sort by insertion: any comparator stays inside the list, and units the comparator does
// not tell apart keep their input (serial) order.
void sort_turn_units_a(weak_unit_list_t& units, const turn_order_less_t& less);
void sort_turn_units_b(weak_unit_list_t& units, const turn_order_less_t& less);

using snapshot_list_t = std::vector<std::unique_ptr<unit::unit_snapshot_t>>;
using rank_map_t = std::map<const unit::unit_t*, std::int32_t>;

// Ascending rank (INT_MAX for a unit the map lacks); equal ranks keep their order.
void stable_sort_snapshots_by_rank(snapshot_list_t& snapshots, const rank_map_t& ranks);
// Units whose hostile byte has 0x20 first; both groups keep their order.
void stable_partition_hostile_20(std::vector<unit::unit_t*>& units);

// Squared distance in single precision from the centre; NaN for a missing coordinate.
float cell_distance(stratum::horizontal_t cell, stratum::float_point_t centre);
// The same from the centre of the object's area.
float object_distance(const unit::object_t& object, stratum::float_point_t centre);
// The nearest-first order: finite distances ascending, then the NaN ones, which are all alike.
bool nearer(float a, float b);
// Nearest first; cells or objects whose distance is NaN (a missing coordinate) come last.
void sort_cells_nearest(std::vector<stratum::horizontal_t>& cells, stratum::float_point_t centre);
void sort_objects_nearest(std::vector<std::shared_ptr<unit::object_t>>& objects, stratum::float_point_t centre);
// The first of the farthest cells: a later cell takes the lead only when strictly farther, so one
// with a missing coordinate never does; end for an empty range.
std::vector<stratum::horizontal_t>::const_iterator farthest_cell(const std::vector<stratum::horizontal_t>& cells,
                                                                 stratum::float_point_t centre);

using id_deque_t = std::deque<std::uint32_t>;
void sort_ids(id_deque_t& ids);
// On a sorted deque.
bool contains_id(const id_deque_t& ids, std::uint32_t id);
id_deque_t::const_iterator find_id_in_deque(const id_deque_t& ids, std::uint32_t id);
// On cells sorted by z, then x: the first not less than the cell.
std::vector<stratum::horizontal_t>::const_iterator lower_bound_cell_zx(const std::vector<stratum::horizontal_t>& cells,
                                                                       stratum::horizontal_t cell);
std::pair<std::vector<std::uint32_t>::const_iterator, std::vector<std::uint32_t>::const_iterator> equal_range_u32(
    const std::vector<std::uint32_t>& values, std::uint32_t value);
// Appends the cell of each grid number of the current floor; a number not below its cell count
// gives the missing cell.
void cells_of_grid_numbers(const id_deque_t& numbers, std::vector<stratum::horizontal_t>& cells);

}  // namespace rothmel::battle
