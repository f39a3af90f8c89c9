/*
 * Settles on a cell for the player, makes the player's unit there, then asks the spawn hook for
 * each active companion. The cell is resolved and checked before a unit is replaced, so a refused
 * position leaves the current player as it was. Switching members reuses the existing unit's place
 * and spawns no companions, unless there is no active player and full placement runs. The active
 * member's id is kept in a game variable, which is corrected when it names somebody outside the
 * party.
 */
#include "battle/player_placement.h"

#include "base/debug_log.h"
#include "battle/battle_spawns.h"
#include "battle/floor_placement.h"
#include "battle/game_variables.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kSouth = 4;

// One missing coordinate is enough to start the search for a cell.
bool missing(const stratum::horizontal_t& p) { return p.x == stratum::kMissing || p.z == stratum::kMissing; }

bool on_grid(const stratum::floor_t& floor, stratum::horizontal_t p)
{
    return p.x >= 0 && p.z >= 0 && p.x < floor.width() && p.z < floor.height();
}

// The middle of the room the placement engine's next output names; the engine stays where it is.
stratum::horizontal_t peeked_room_centre(system_t& system, const stratum::floor_t& floor, stratum::horizontal_t given)
{
    // Drawing from a copy leaves the system's engine unmoved, so its next real draw yields this
    // same output. The modulo needs at least one room, which the caller checks.
    Xorshift::xorshift_t<64> copy = system.rng_locate;
    const std::uint32_t room = copy.next() % static_cast<std::uint32_t>(floor.room_count());
    const stratum::both_edge_t rect = floor.room_rect(static_cast<std::int32_t>(room));
    stratum::horizontal_t p = given;
    // Each axis is filled on its own, so a given coordinate survives. The middle rounds down:
    // edges 4 and 9 give 4 + 5 / 2 = 6.
    if (p.x == stratum::kMissing)
        p.x = rect.lo.x + (rect.hi.x - rect.lo.x) / 2;
    if (p.z == stratum::kMissing)
        p.z = rect.lo.z + (rect.hi.z - rect.lo.z) / 2;
    return p;
}

// A floor without rooms: the placement search over every walkable cell.
std::optional<stratum::horizontal_t> walkable_cell(system_t& system, const info::unitinf_t& record)
{
    const std::vector<stratum::grid_no> cells = placement_cells(system, {0, false, false, false, nullptr});
    // This facing is local to the search and is not handed back; the player faces the direction
    // given to set_player.
    std::int32_t facing = kSouth;
    return pick_free_cell(system, record, facing, cells);
}

std::optional<stratum::horizontal_t> player_cell(system_t& system, std::int32_t id, stratum::horizontal_t position)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr) {
        DebugPrintf("battle: error: the player has no floor to stand on");
        return std::nullopt;
    }
    if (missing(position)) {
        if (floor->room_count() > 0) {
            position = peeked_room_centre(system, *floor, position);
        } else {
            const info::unitinf_t* record = find_unitinf(id);
            const std::optional<stratum::horizontal_t> cell = record ? walkable_cell(system, *record) : std::nullopt;
            if (!cell) {
                DebugPrintf("battle: error: no free cell for the player on a floor without rooms");
                return std::nullopt;
            }
            position = *cell;
        }
    }
    // This runs after missing coordinates are filled in, so it also catches a given coordinate
    // that was off the grid beside a filled one.
    if (!on_grid(*floor, position)) {
        DebugPrintf("battle: error: the player's cell %d,%d lies off the floor", position.x, position.z);
        return std::nullopt;
    }
    return position;
}

// The active companions: those with a companion record first, then the others, each in id order.
std::vector<std::int32_t> companions_in_order()
{
    // The set iterates in ascending order, so two passes keep each group sorted. With active ids
    // 2, 5 and 9 and a record only for 5, the result is 5, 2, 9.
    const std::set<std::int32_t>& active = store_sections().avalet.get();
    const auto& records = dvalet_section();
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : active)
        if (records.contains(id))
            ids.push_back(id);
    for (const std::int32_t id : active)
        if (!records.contains(id))
            ids.push_back(id);
    return ids;
}

}  // namespace

set_player_result_t set_player(system_t& system, std::int32_t id, stratum::horizontal_t position, std::int32_t direction)
{
    const std::optional<stratum::horizontal_t> cell = player_cell(system, id, position);
    if (!cell)
        return {};
    if (direction < 0 || direction > 7)
        direction = kSouth;
    set_player_result_t result;
    result.player = replace_player_unit(system, id, *cell, direction);
    if (!result.player)
        return {};
    // Adding 4 of 8 directions turns about: facing 6 gives 2, and facing 4 gives 0.
    const stratum::horizontal_t back = stratum::dir_offset((direction + 4) % 8);
    for (const std::int32_t companion : companions_in_order()) {
        valet_spawn_t request;
        request.kind = companion;
        request.chain_anchor = result.player;
        request.position = result.player->area();
        // The test is on companions already spawned, not on the loop's first turn, so if the first
        // spawn fails the next companion is offered the cell behind the player.
        if (result.valets.empty())
            request.spawn_cell = stratum::horizontal_t{cell->x + back.x, cell->z + back.z};
        // A null result just skips that companion; the placement still counts as a success.
        if (std::shared_ptr<unit::valet_unit_t> valet = system.hooks.spawn_valet.call_or(nullptr, request))
            result.valets.push_back(std::move(valet));
    }
    result.ok = true;
    return result;
}

bool switch_active_player(system_t& system, std::int32_t id)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player)
        return set_player(system, id, {stratum::kMissing, stratum::kMissing}, kSouth).ok;
    // The current unit's own position and facing are passed on directly, without the grid check
    // that set_player makes.
    return replace_player_unit(system, id, player->position(), player->dir) != nullptr;
}

std::optional<std::int32_t> active_party_member()
{
    const std::set<std::int32_t>& party = exist_section();
    const std::int32_t id = get_ivalue(kActivePlayerVariable);
    // A valid variable is returned without being written. With party 3 and 7, a variable of 7
    // returns 7, while 5 falls through, stores 3 and returns it.
    if (party.contains(id))
        return id;
    // This must come before the first member is read, since an empty set has none. The variable is
    // reset to 0 here.
    if (party.empty()) {
        set_ivalue(kActivePlayerVariable, 0);
        return std::nullopt;
    }
    set_ivalue(kActivePlayerVariable, *party.begin());
    return *party.begin();
}

}  // namespace rothmel::battle
