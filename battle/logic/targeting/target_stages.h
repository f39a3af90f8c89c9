// The stages of target enumeration after the range key: the reachable cells, split by where
// they come from, and the target entries the pattern makes of them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/logic/targeting/target_walk.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// The ranges the enumeration works out itself (whole floor, party, formation, objects); false
// for any other id.
bool special_range_cells(target_walk_t& walk);
// A range of the table: its cells, then the aim its flags choose.
void table_range_cells(target_walk_t& walk);

// The target entries: the area patterns (whole area, companions, a random cell) or the pattern
// laid around the aimed cells.
void pattern_entries(target_walk_t& walk);
// False for an id that is not an area pattern.
bool area_pattern_entries(target_walk_t& walk);
// The aim when nothing else chose one: the aimed rectangle, else the reachable cell nearest the
// user (farthest for ranges that aim themselves), one draw of the global engine on ties.
stratum::both_edge_t default_aim_cell(const target_walk_t& walk);
// The living units the running use may take among the cells.
std::vector<std::shared_ptr<unit::unit_t>> walk_units_in(const target_walk_t& walk,
                                                         const std::vector<stratum::horizontal_t>& cells,
                                                         bool include_all);

// The cells of the floor objects whose id is `id`, in index order.
std::vector<stratum::horizontal_t> object_cells(system_t& system, std::int32_t id);
// Hands `use` the object id of every row naming objects for the skill: its own btPassive rows
// when its byte 78 has `own_rows_bit`, else the user's kind-164 entries naming the skill.
void for_each_chosen_object(target_walk_t& walk, std::uint8_t own_rows_bit, const std::function<void(std::int32_t)>& use);

// The first cell farthest from the centre; none for an empty list.
const stratum::horizontal_t* farthest_cell(const std::vector<stratum::horizontal_t>& cells,
                                           stratum::float_point_t centre);
stratum::both_edge_t cell_rect(stratum::horizontal_t cell);

}  // namespace rothmel::battle::logic
