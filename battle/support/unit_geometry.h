// Shared answers about unit rectangles: adjacency, distances, free-cell searches around a point,
// the spiral of cells those searches walk, and list filters of the targeting code.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/support/cell_passing.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

using stratum::both_edge_t;
using stratum::horizontal_t;

bool areas_adjacent(const both_edge_t& a, const both_edge_t& b);
std::int32_t area_distance(const both_edge_t& a, const both_edge_t& b);
std::int32_t area_distance_manhattan(const both_edge_t& a, const both_edge_t& b);
std::int32_t point_distance(horizontal_t a, horizontal_t b);
// To the nearest of the area's four corner cells (not to its nearest cell).
std::int32_t corner_distance_chebyshev(horizontal_t cell, const both_edge_t& area);
std::int32_t corner_distance_manhattan(horizontal_t cell, const both_edge_t& area);
// The direction 0..7 of an angle clockwise from north (the scaled angle rounded half to even);
// -1 for NaN or an infinite angle.
std::int32_t angle_to_dir8(float angle);
// The direction 0..7 (clockwise from north) from one point toward another; -1 when they are the
// same point or a coordinate is missing.
std::int32_t direction_toward(stratum::float_point_t from, stratum::float_point_t to);
// lo + ((v - lo) mod (hi - lo)), also below lo.
std::int32_t wrap_into_range(std::int32_t v, std::int32_t lo, std::int32_t hi);

// Cell n of the spiral around a centre, turned by direction d (0..8; 8 counts as 0): 0 the
// centre, 1 the cell in front, 1..8 the first ring, then ring after ring. Beyond d 8 the missing
// point.
horizontal_t spiral_offset(std::int32_t n, std::int32_t d);

struct cell_search_t {
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool found = false;
};

// Whether a unit of the caller's placement request may stand with its low corner on the cell.
using cell_passable_t = std::function<bool(horizontal_t)>;

inline constexpr std::int32_t kCellSearchLimit = 200;

// Spiral cells from index `start`: with a target and a start in the first ring, the passable
// ring cell nearest the target (the first on ties) wins; otherwise the first passable cell up
// to index 199. Nothing found: the start point, found false.
cell_search_t find_free_cell_near(horizontal_t start, std::int32_t d, const cell_passable_t& passable,
                                  std::int32_t start_index, std::optional<horizontal_t> target);
cell_search_t find_passable_cell_near(horizontal_t start, std::int32_t d, const cell_passable_t& passable);
// The same over the placement test, with the battle's floor-object filter.
cell_search_t find_free_cell_near(horizontal_t start, std::int32_t d, const placement_query_t& query,
                                  std::int32_t start_index, std::optional<horizontal_t> target);
cell_search_t find_passable_cell_near(horizontal_t start, std::int32_t d, const placement_query_t& query);

using unit_list_t = std::vector<std::shared_ptr<unit::unit_t>>;
using point_list_t = std::vector<horizontal_t>;

// The points whose direction from the centre is the unit's facing come first; returns the
// boundary. The centre itself has no direction and goes behind.
point_list_t::iterator partition_by_facing(point_list_t& points, stratum::float_point_t centre, std::int32_t facing);
// The rectangles share a cell (sharing an edge is not enough).
bool cells_overlap(const both_edge_t& r, const both_edge_t& o);
// Keeps (in order) the units overlapping the rectangle; returns the new end.
unit_list_t::iterator keep_units_overlapping(unit_list_t& units, const both_edge_t& rect);
// Removes the player's unit, keeping null entries; returns the new end.
unit_list_t::iterator remove_flagged_units(unit_list_t& units);
point_list_t::iterator remove_blocked_points(point_list_t& points, const std::function<bool(horizontal_t)>& blocked);

// Point order: z first, then x.
bool point_less(horizontal_t a, horizontal_t b);
bool point_binary_search(const point_list_t& sorted, horizontal_t p);
std::pair<point_list_t::const_iterator, point_list_t::const_iterator> point_equal_range(const point_list_t& sorted,
                                                                                        horizontal_t p);

}  // namespace rothmel::battle
