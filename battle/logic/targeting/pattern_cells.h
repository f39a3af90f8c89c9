// The cell geometry of target entries: a pattern laid around an aimed cell, the neighbourhoods
// of the companion pattern, and the default aim among the reachable cells.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/logic/targeting/range_table.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// {cell + o for each o of the pattern}, in the pattern's order; sums past the coordinate range
// read as the missing coordinate.
range_points_t pattern_at(stratum::horizontal_t cell, const range_points_t& pattern);
// The pattern's cells for every cell of the rectangle (z outer, x inner), the pattern inner.
range_points_t pattern_over(const stratum::both_edge_t& rect, const range_points_t& pattern);

// Adds the user's extra offsets (placed at its low corner), then, with a user, the cell of the
// unit it holds; sorted (z, x) without duplicates.
void finish_pattern_cells(range_points_t& cells, const range_points_t& extras, const unit::unit_t* user,
                          stratum::horizontal_t user_corner);

// The 3 x 3 neighbourhoods of the cells, sorted (z, x) without duplicates.
range_points_t neighbourhood_cells(const range_points_t& cells);

// The cells nearest to the centre (farthest: the farthest), in list order; cells without a
// distance are passed over.
range_points_t best_aim_cells(const range_points_t& cells, stratum::float_point_t centre, bool farthest);
// One of the best cells: the only one, or with ties the one the global engine draws (one draw).
std::optional<stratum::horizontal_t> pick_aim_cell(const range_points_t& best);

}  // namespace rothmel::battle::logic
