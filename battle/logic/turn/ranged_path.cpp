/*
 * Finds the floor cells a shot crosses and sets off the hidden traps on them. ranged_path walks
 * whole cells when a one-cell user aims at one cell in line, and otherwise samples a line to each
 * aimed cell. Both ways feed one filter, so the result has the same form either way and suits
 * reveal_path_traps.
 */
#include "battle/logic/turn/ranged_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/battle_system.h"
#include "battle/logic/turn/offset_polar.h"
#include "battle/support/floor_object_callbacks.h"

namespace rothmel::battle::logic {

namespace {

constexpr float kPathStep = 0.25f;

bool is_single_cell(const stratum::both_edge_t& area)
{
    return area.hi.x - area.lo.x == 1 && area.hi.z - area.lo.z == 1;
}

std::int32_t sign_of(std::int32_t v) { return (v > 0) - (v < 0); }

// The cells strictly between two cells on one row, column or diagonal; false when they are not.
bool straight_between(stratum::horizontal_t from, stratum::horizontal_t to, std::vector<stratum::grid_no>& cells)
{
    const std::int32_t dx = to.x - from.x;
    const std::int32_t dz = to.z - from.z;
    // Leaves before adding anything, so the sampled lines start from an empty list. From (2,2) to
    // (5,5) steps is 3 and the cells are (3,3) and (4,4); adjacent or equal cells add none and
    // still count as straight.
    if (dx != 0 && dz != 0 && std::abs(dx) != std::abs(dz))
        return false;
    const std::int32_t steps = std::max(std::abs(dx), std::abs(dz));
    for (std::int32_t i = 1; i < steps; ++i)
        cells.push_back(stratum::to_grid_no(from.x + sign_of(dx) * i, from.z + sign_of(dz) * i));
    return true;
}

// The cell whose centre lies nearest the point (cell centres sit on whole coordinates).
stratum::grid_no cell_under(float x, float z)
{
    // floor rather than a bare cast, which rounds towards zero: -0.7 must give cell -1, not 0.
    return stratum::to_grid_no(static_cast<std::int32_t>(std::floor(x + 0.5f)),
                               static_cast<std::int32_t>(std::floor(z + 0.5f)));
}

void sample_line(stratum::float_point_t origin, stratum::horizontal_t cell, std::vector<stratum::grid_no>& cells)
{
    const stratum::float_point_t target = stratum::to_float_point(cell);
    polar_t polar;
    offset_to_polar(polar, {target.x - origin.x, target.z - origin.z});
    const float along_x = std::cos(polar.angle);
    const float along_z = std::sin(polar.angle);
    // Each distance is computed from k, so rounding does not build up. A length of 1 is sampled at
    // 0.25, 0.5 and 0.75, not at the end itself.
    for (std::int32_t k = 1; kPathStep * static_cast<float>(k) < polar.length; ++k) {
        const float d = kPathStep * static_cast<float>(k);
        cells.push_back(cell_under(origin.x + along_x * d, origin.z + along_z * d));
    }
}

std::vector<stratum::grid_no> area_cells(const stratum::both_edge_t& area)
{
    std::vector<stratum::grid_no> cells;
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            cells.push_back(stratum::to_grid_no(x, z));
    return cells;
}

}  // namespace

std::vector<stratum::grid_no> ranged_path(const stratum::both_edge_t& user_area,
                                          const std::vector<stratum::horizontal_t>& aimed_cells)
{
    std::vector<stratum::grid_no> cells;
    const bool straight = is_single_cell(user_area) && aimed_cells.size() == 1
                          && straight_between(user_area.lo, aimed_cells.front(), cells);
    if (!straight) {
        const stratum::float_point_t origin = stratum::rect_center(user_area);
        for (const stratum::horizontal_t cell : aimed_cells)
            sample_line(origin, cell, cells);
    }
    std::vector<stratum::grid_no> excluded = area_cells(user_area);
    for (const stratum::horizontal_t cell : aimed_cells)
        excluded.push_back(stratum::to_grid_no(cell));
    // The number of points off the floor, so samples beyond its edge drop out too.
    excluded.push_back(-1);
    std::erase_if(cells, [&](stratum::grid_no n) { return std::ranges::find(excluded, n) != excluded.end(); });
    // unique removes only neighbouring duplicates, and quarter-cell samples hit the same cell
    // repeatedly, so the sort has to come first.
    std::ranges::sort(cells, stratum::grid_less{});
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

void reveal_path_traps(system_t& system, act::action_t& order, const std::vector<stratum::grid_no>& cells)
{
    // Each object found is passed on without a test here; picking out the hidden traps is left to
    // ignite_hidden_trap.
    for (const unit::lower_ptr& object : system.lowers.objects_on_cells(cells))
        ignite_hidden_trap(*object, order);
}

}  // namespace rothmel::battle::logic
