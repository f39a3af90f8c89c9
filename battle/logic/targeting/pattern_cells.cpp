/*
 * Turns pattern offsets into cells on the floor and chooses an aim among reachable cells.
 * Placement goes through pattern_at, so single offsets and whole patterns treat coordinate
 * overflow alike. Lists may hold duplicates until finish_pattern_cells or neighbourhood_cells
 * sorts them.
 */
#include "battle/logic/targeting/pattern_cells.h"

#include <cmath>
#include <limits>

#include "base/random.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"

namespace rothmel::battle::logic {

using stratum::horizontal_t;

range_points_t pattern_at(horizontal_t cell, const range_points_t& pattern)
{
    range_points_t cells = pattern;
    place_offsets(cells, {cell, cell});
    return cells;
}

namespace {

horizontal_t placed(horizontal_t cell, horizontal_t offset) { return pattern_at(cell, {offset}).front(); }

}  // namespace

range_points_t pattern_over(const stratum::both_edge_t& rect, const range_points_t& pattern)
{
    range_points_t cells;
    for (std::int64_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int64_t x = rect.lo.x; x < rect.hi.x; ++x) {
            const horizontal_t cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
            const range_points_t around = pattern_at(cell, pattern);
            // Overlapping placements are kept: two cells with a nine-offset pattern give 18
            // entries, repeats included.
            cells.insert(cells.end(), around.begin(), around.end());
        }
    return cells;
}

void finish_pattern_cells(range_points_t& cells, const range_points_t& extras, const unit::unit_t* user,
                          horizontal_t user_corner)
{
    // Extras hang on the user's corner, not on the aimed cell, so they stay put wherever the
    // pattern is laid.
    for (const horizontal_t e : extras)
        cells.push_back(placed(user_corner, e));
    if (user != nullptr)
        insert_linked_unit_cell(cells, *user);
    // Sorting comes last so that the extras and the linked unit's cell are merged in too.
    sort_unique_points(cells);
}

range_points_t neighbourhood_cells(const range_points_t& cells)
{
    range_points_t around;
    around.reserve(cells.size() * 9);
    for (const horizontal_t cell : cells)
        for (std::int32_t dz = -1; dz <= 1; ++dz)
            for (std::int32_t dx = -1; dx <= 1; ++dx)
                around.push_back(placed(cell, {dx, dz}));
    sort_unique_points(around);
    return around;
}

range_points_t best_aim_cells(const range_points_t& cells, stratum::float_point_t centre, bool farthest)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    float best = farthest ? -kLargest : kLargest;
    range_points_t kept;
    for (const horizontal_t cell : cells) {
        const float d = distance_from(centre, cell);
        if (std::isnan(d))
            continue;
        // A strictly better distance restarts the list and an equal one joins it: distances 3, 2,
        // 2 leave both 2s for nearest, and the 3 alone for farthest.
        if (farthest ? d > best : d < best) {
            best = d;
            kept.assign(1, cell);
        } else if (d == best) {
            kept.push_back(cell);
        }
    }
    return kept;
}

std::optional<horizontal_t> pick_aim_cell(const range_points_t& best)
{
    if (best.empty())
        return std::nullopt;
    // A sole candidate takes no draw; drawing here would shift every later result of the shared
    // random sequence.
    if (best.size() == 1)
        return best.front();
    return best[NextRandom() % best.size()];
}

}  // namespace rothmel::battle::logic
