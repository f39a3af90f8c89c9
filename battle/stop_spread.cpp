/*
 * Lays objects on a share of the free cells, drawing their records from weighted ids. spread_stops
 * first makes sure of a floor and one usable record, then gathers the cells outside the units'
 * areas and derives from their number how many objects it wants. It goes round the pick list, one
 * lay_object call an attempt, until enough are placed or the cells or attempts run out.
 */
#include "battle/stop_spread.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/battle_system.h"
#include "battle/floor_placement.h"
#include "battle/floor_population.h"
#include "battle/unit/unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kRoomRadius = 1;

// The room cells no unit's area covers.
std::vector<stratum::grid_no> uncovered_room_cells(system_t& system)
{
    std::vector<stratum::grid_no> cells = placement_cells(system, {kRoomRadius, false, false, true, nullptr});
    std::vector<stratum::grid_no> covered;
    for (const auto& [serial, unit] : system.units) {
        const stratum::both_edge_t& area = unit->area();
        for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
            for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
                covered.push_back(stratum::to_grid_no(x, z));
    }
    // The binary search below needs this order; a cell covered by two units stands here twice,
    // which does no harm.
    std::sort(covered.begin(), covered.end());
    std::erase_if(cells, [&](stratum::grid_no n) { return std::binary_search(covered.begin(), covered.end(), n); });
    return cells;
}

// Each id in ascending order, as often as its whole weight, with a record; no longer than
// `longest`: the attempts never reach past it, so a longer list would place the same.
std::vector<const info::unitinf_t*> pick_list(const std::vector<stop_entry_t>& entries, std::size_t longest)
{
    // Weights of a repeated id add up before rounding down: 0.5 and 0.75 give 1.25, so one copy.
    std::map<std::int32_t, double> weights;
    for (const stop_entry_t& entry : entries)
        if (entry.id != 0)
            weights[entry.id] += entry.weight;
    std::vector<const info::unitinf_t*> list;
    for (const auto& [id, weight] : weights) {
        const info::unitinf_t* record = weight >= 1.0 ? find_unitinf(id) : nullptr;
        if (record == nullptr)
            continue;
        const double copies = std::min(std::floor(weight), static_cast<double>(longest - list.size()));
        list.insert(list.end(), static_cast<std::size_t>(copies), record);
        if (list.size() >= longest)
            break;
    }
    return list;
}

}  // namespace

std::int32_t spread_stops(system_t& system, double percent, const std::vector<stop_entry_t>& entries)
{
    // Written as a negation so that a NaN percent is turned away too.
    if (!(percent > 0.0) || system.floor() == nullptr || pick_list(entries, 1).empty())
        return 0;
    std::vector<stratum::grid_no> cells = uncovered_room_cells(system);
    const double share = std::floor(static_cast<double>(cells.size()) * percent / 100.0);
    // 40 cells at 30 percent give 12 wanted and at most 24 attempts. The cap comes before the
    // cast, so a percent above 100 asks for no more than the cells there are.
    const auto wanted = static_cast<std::size_t>(std::min(share, static_cast<double>(cells.size())));
    const std::vector<const info::unitinf_t*> list = pick_list(entries, 2 * wanted);
    std::int32_t placed = 0;
    for (std::size_t attempt = 0; !list.empty() && attempt < 2 * wanted; ++attempt) {
        if (static_cast<std::size_t>(placed) >= wanted || cells.empty())
            break;
        // Weights 2 and 1 give the order first, first, second, then again from the start; a failed
        // attempt also moves on to the next record.
        placed += lay_object(system, *list[attempt % list.size()], cells, "stop") ? 1 : 0;
    }
    return placed;
}

}  // namespace rothmel::battle
