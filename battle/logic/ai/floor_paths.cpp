/*
 * Answers questions about corridors, routes and blocked cells from the floor and the battle's
 * units, changing neither. The avoided cells are supplied by the caller, and obstacle_cells yields
 * a list in the form those parameters take.
 */
#include "battle/logic/ai/floor_paths.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

namespace {

std::ptrdiff_t index_in(const std::vector<stratum::grid_no>& path, stratum::grid_no cell)
{
    const auto found = std::find(path.begin(), path.end(), cell);
    return found != path.end() ? found - path.begin() : -1;
}

}  // namespace

corridor_span_t corridor_span(const stratum::floor_t& floor, stratum::grid_no from, stratum::grid_no to,
                              std::span<const stratum::grid_no> avoided)
{
    // The first corridor that holds both cells with a clear stretch between them wins. A blocked
    // one is skipped rather than ending the search, as another corridor may also join the two.
    for (const auto& [rooms, corridor] : floor.corridors()) {
        const std::vector<stratum::grid_no>& path = corridor.path;
        const std::ptrdiff_t at_from = index_in(path, from), at_to = index_in(path, to);
        if (at_from < 0 || at_to < 0)
            continue;
        const std::ptrdiff_t low = std::min(at_from, at_to), high = std::max(at_from, at_to);
        const auto between_begin = path.begin() + low + 1, between_end = path.begin() + high;
        // Only the cells strictly between the two are checked, so either end may itself be an
        // avoided cell. The comparison also covers equal ends, where the begin would lie past the
        // end.
        if (between_begin < between_end &&
            std::any_of(between_begin, between_end, [&](stratum::grid_no cell) {
                return std::find(avoided.begin(), avoided.end(), cell) != avoided.end();
            }))
            continue;
        corridor_span_t span;
        span.found = true;
        span.reversed = at_to < at_from;
        // With ends at indexes 0 and 4, first is cell 1, last is cell 3 and before_last is cell 2.
        // With ends at 0 and 2, first and last are both cell 1 and before_last is the end cell 0.
        // Neighbouring ends leave all three at -1 although found is true.
        if (high - low >= 2) {
            span.first = path[static_cast<std::size_t>(low + 1)];
            span.last = path[static_cast<std::size_t>(high - 1)];
            span.before_last = path[static_cast<std::size_t>(high - 2)];
        }
        return span;
    }
    return {};
}

std::vector<stratum::grid_no> route_cells(const stratum::floor_t& floor, stratum::grid_no from, stratum::grid_no to,
                                          std::span<const stratum::grid_no> avoided)
{
    return floor.find_route(from, to, avoided);
}

std::vector<stratum::grid_no> obstacle_cells(const system_t& battle)
{
    std::vector<stratum::grid_no> cells;
    for (const auto& [serial, unit] : battle.units) {
        if (!unit || !unit->free_target())
            continue;
        const stratum::both_edge_t& area = unit->area();
        // The high edges are exclusive, so an area from 4, 7 to 6, 9 adds four cells. Positions
        // without a grid number are left out.
        for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
            for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
                if (const stratum::grid_no cell = stratum::to_grid_no(x, z); cell != -1)
                    cells.push_back(cell);
    }
    // Units may overlap, and unique removes only adjacent duplicates, so the sort has to come
    // first.
    std::sort(cells.begin(), cells.end(), stratum::grid_less{});
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace rothmel::battle::logic
