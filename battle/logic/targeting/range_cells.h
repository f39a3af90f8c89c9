// A range's offsets placed at the user and cut to what the floor allows: open cells, cells that
// connect to the user, the user's room, and solid cells beside the user.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/logic/targeting/range_table.h"

namespace rothmel::battle {
class system_t;
namespace unit {
class unit_t;
}
}  // namespace rothmel::battle

namespace rothmel::battle::logic {

// Each offset moved by the area's low corner (order kept). A sum past the 32-bit range gives
// the missing coordinate, which lies off every floor.
void place_offsets(range_points_t& offsets, const stratum::both_edge_t& area);

// The offsets placed at the area and cut by the record's flags; a null record only places them
// (and adds the linked unit's cell). link_flag: 1 when the user holds another unit (below);
// add_linked: 1 to add the held unit's cell.
range_points_t range_cells(range_points_t offsets, rangeinf_t* record, const system_t& system, unit::unit_t* user,
                           const stratum::both_edge_t& area, std::int32_t link_flag, std::int32_t add_linked);

// The cells in (z, x) order, as the tests of a unit on them search them: a range cut where the
// floor breaks comes nearest first. A list already in that order is returned as it is.
range_points_t in_search_order(range_points_t cells);

// The low corner of the unit the unit holds while that one is still held by it; none otherwise.
std::optional<stratum::horizontal_t> linked_unit_corner(const unit::unit_t& unit);
// With a linked unit's corner, sorts the list in (z, x) order and inserts the corner unless
// present; otherwise leaves the list alone.
void insert_linked_unit_cell(range_points_t& cells, const unit::unit_t& unit);

// Single-precision squared distance from the centre; a missing coordinate makes it NaN.
float distance_from(stratum::float_point_t centre, stratum::horizontal_t p);
// Nearest first; ties keep their order, and cells without a distance go last.
void sort_by_distance(range_points_t& cells, stratum::float_point_t centre);
// 1 when the unit is held by no living unit and holds one itself; else 0.
std::int32_t link_flag_of(const unit::unit_t& unit);

}  // namespace rothmel::battle::logic
