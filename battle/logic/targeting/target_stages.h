// The reach stage of target enumeration, split by where the cells come from.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/targeting/target_walk.h"

namespace rothmel::battle::logic {

// The ranges the enumeration works out itself (whole floor, party, formation, objects); false
// for any other id.
bool special_range_cells(target_walk_t& walk);
// A range of the table: its cells, then the aim its flags choose.
void table_range_cells(target_walk_t& walk);

// The first cell farthest from the centre; none for an empty list.
const stratum::horizontal_t* farthest_cell(const std::vector<stratum::horizontal_t>& cells,
                                           stratum::float_point_t centre);
stratum::both_edge_t cell_rect(stratum::horizontal_t cell);

}  // namespace rothmel::battle::logic
