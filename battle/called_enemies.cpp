/*
 * Takes each attempt through steps that can end it early: a race drawn from the floor's
 * distributer is looked up as a unit record, a cell is searched for that record, and the spawn
 * hook makes the unit. An attempt that fails at a step is used up, not repeated, so the returned
 * list can be shorter than the count asked for.
 */
#include "battle/called_enemies.h"

#include "base/debug_log.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/enemy_distributer.h"
#include "battle/floor_population.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/npc_unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSpiralDirection = 0;
constexpr std::int32_t kFirstSpiralCell = 0;

}  // namespace

std::vector<std::shared_ptr<unit::unit_t>> call_enemies_near(system_t& system, const stratum::both_edge_t& area,
                                                             std::int32_t direction, std::int32_t count)
{
    std::vector<std::shared_ptr<unit::unit_t>> called;
    if (system.floor() == nullptr)
        return called;
    race_distributer_t& races = floor_enemy_distributer(system);
    // A count of zero or less makes no attempt and returns an empty list.
    for (std::int32_t attempt = 0; attempt < count; ++attempt) {
        const info::unitinf_t* record = find_unitinf(races.pick(0));
        if (record == nullptr)
            continue;
        // The search starts from the area's low corner alone, and tests cells against the drawn
        // record, so a cell that suits one race may be refused for another.
        const cell_search_t found = find_free_cell_near(
            area.lo, kSpiralDirection, [&](stratum::horizontal_t cell) { return cell_free_for(system, *record, cell); },
            kFirstSpiralCell, std::nullopt);
        if (!found.found)
            continue;
        unit_spawn_t request;
        request.record = record;
        request.cell = {found.x, found.z};
        request.facing = direction;
        request.level_mode = 1;
        // Null is also the fallback given to the hook, so the list never holds a null unit.
        if (std::shared_ptr<unit::npc_unit_t> unit = system.hooks.spawn_unit.call_or(nullptr, request)) {
            DebugPrintf("battle: enemy 0x%08x is called to cell %d,%d", static_cast<unsigned>(record->id), found.x,
                        found.z);
            called.push_back(std::move(unit));
        }
    }
    return called;
}

}  // namespace rothmel::battle
