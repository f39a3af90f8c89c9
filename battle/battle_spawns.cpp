/*
 * Creates units and puts them in the running battle. Script requests are first given a passable
 * cell and then go out through the battle's hooks, while spawn_npc, spawn_companion and
 * replace_player_unit build a unit_init_t, construct the unit from it and register it with
 * add_unit. Enemies and companions get the floor's seed words turned by their cell; a new player
 * unit gets them unturned. Bosses, the companion chain and the active player also have records of
 * their own in system_t, which are updated after the unit is registered.
 */
#include "battle/battle_spawns.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "base/debug_log.h"
#include "battle/battle_floor.h"
#include "battle/floor_placement.h"
#include "battle/game_variables.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kValetSides = 0x02u;
constexpr std::int32_t kScriptCellOffset = 2;
// The unit records a script adds as NPCs: our tables' plain units (type 0; companions are type 1,
// type 2 adds nothing). Types 3 and above are floor objects; traps and stops (3, 4, 5, 12) of
// subkinds 2 to 4 search wide on monster floors only, the others always.
constexpr std::int32_t kSpawnedKind = 0;
constexpr std::int32_t kFirstObjectKind = 3;
constexpr std::int32_t kSearchRadius = 6;
constexpr std::uint32_t kMutantLevelBonus = 119;
constexpr std::int32_t kLowestLevel = std::numeric_limits<std::int32_t>::min() + 1;

// Hostility classes: plain, mutant, boss and mutant boss.
std::uint32_t hostility_of(const unit_spawn_t& request)
{
    // spawn_npc shifts this value into the second byte of the sides, so a mutant boss carries
    // 0x0E00 there.
    if (request.boss)
        return request.variant ? 0x0Eu : 0x02u;
    return request.variant ? 0x0Cu : 0x01u;
}

// The offset of the first step whose threshold reaches the floor level; a threshold of 0 ends
// the list.
std::int32_t difficulty_offset(const system_t& system, std::int32_t floor_level, bool boss)
{
    if (system.difficulty == nullptr)
        return 0;
    // The first match wins, so the thresholds have to rise. With steps 10, 20 and then 0, floor
    // level 15 takes the value of step 20, and level 25 reaches the 0 and gets no offset.
    for (const info::difficulty_step_t& step : system.difficulty->level_steps[boss ? 1 : 0]) {
        if (step.threshold == 0)
            return 0;
        if (step.threshold >= floor_level)
            return step.value;
    }
    return 0;
}

bool is_object_kind(std::int32_t type) { return type == 3 || type == 4 || type == 5 || type == 12; }

chain_key_t next_chain_key(const system_t& system)
{
    if (system.valet_chain.empty())
        return {0, false};
    // Devil keys sort last, so once the chain ends in one, a new companion becomes a devil entry
    // too; otherwise it would not land at the end. {1, false} is followed by {2, false}, {0, true}
    // by {1, true}. Entries whose companion is gone still count until they are erased.
    const chain_key_t last = system.valet_chain.rbegin()->first;
    return {last.position + 1, last.devil};
}

}  // namespace

// Units walk, so they keep off each other; objects pass by their own kind.
bool cell_free_for(system_t& system, const info::unitinf_t& record, stratum::horizontal_t cell)
{
    // Types 0 and 1 are units and share the walking kind; any higher type is passed on as its own
    // kind.
    const std::int32_t kind = record.type <= 1 ? kMoveWalk : record.type;
    return is_rect_passable(system, cell, record.id, footprint_side(record), kind, false, nullptr);
}

seed_words_t unit_seed_words(const seed_words_t& floor_words, stratum::horizontal_t cell)
{
    // The mask brings negative coordinates into 0 to 31 as well. Cell (5, 3) turns the words by 6,
    // 5, 3 and 8.
    const auto turn = [](std::uint32_t word, std::int32_t by) { return std::rotl(word, by & 31); };
    return {turn(floor_words[0], cell.x ^ cell.z), turn(floor_words[1], cell.x), turn(floor_words[2], cell.z),
            turn(floor_words[3], static_cast<std::int32_t>(static_cast<std::uint32_t>(cell.x) + static_cast<std::uint32_t>(cell.z)))};
}

std::shared_ptr<unit::npc_unit_t> spawn_npc(system_t& system, const unit_spawn_t& request)
{
    if (request.record == nullptr)
        return nullptr;
    std::int32_t level = request.level == stratum::kMissing ? system.floor_state.level : request.level;
    // The step is looked up by the floor's level even when the request names its own. On floor
    // level 12 with a first step of threshold 15 and value 3, a requested level of 20 becomes 23.
    if (request.level_mode == 1)
        level += difficulty_offset(system, system.floor_state.level, request.boss);
    if (request.variant)
        level += config::tuning_int(kMutantLevelBonus, 0);
    unit::unit_init_t init = unit::make_unit_init(system, request.record, request.cell, request.facing,
                                                  hostility_of(request) << 8,
                                                  unit_seed_words(system.seeds, request.cell), nullptr);
    // Keeps the level above the smallest 32-bit value, whatever the offsets add up to.
    init.initial_level = std::max(level, kLowestLevel);
    auto enemy = std::make_shared<unit::enemy_unit_t>(init);
    system.add_unit(enemy);
    // The boss list is what has_step_request reads, so a boss missing from it would not count as
    // living.
    if (request.boss)
        system.boss_units.push_back(enemy);
    return enemy;
}

std::shared_ptr<unit::valet_unit_t> spawn_companion(system_t& system, const valet_spawn_t& request)
{
    const info::unitinf_t* record = find_unitinf(request.kind);
    if (record == nullptr)
        return nullptr;
    std::optional<stratum::horizontal_t> cell;
    // The wished cell has to pass the same test as the searched ones; when it is taken, the search
    // starts from the low corner of the request's area instead.
    if (request.spawn_cell && cell_free_for(system, *record, *request.spawn_cell)) {
        cell = request.spawn_cell;
    } else {
        const cell_search_t found = find_free_cell_near(
            request.position.lo, 0, [&](stratum::horizontal_t p) { return cell_free_for(system, *record, p); }, 0,
            std::nullopt);
        if (found.found)
            cell = stratum::horizontal_t{found.x, found.z};
    }
    // Leaves before anything is built, so a failed summon changes neither the units nor the chain.
    if (!cell)
        return nullptr;
    const std::int32_t facing = request.chain_anchor ? request.chain_anchor->dir : 4;
    unit::unit_init_t init = unit::make_unit_init(system, record, *cell, facing, kValetSides,
                                                  unit_seed_words(system.seeds, *cell), nullptr);
    // Taken before the unit is built, since the unit receives its place in the chain through init.
    const chain_key_t key = next_chain_key(system);
    init.chain_position = static_cast<std::int32_t>(key.position);
    init.chain_devil = key.devil;
    init.summon_source_id = request.source_id;
    auto valet = std::make_shared<unit::valet_unit_t>(init);
    system.add_unit(valet);
    // Filed under the key the unit itself reports, so that later lookups from the unit find this
    // entry.
    system.valet_chain[valet->chain_key()] = valet;
    return valet;
}

stratum::horizontal_t script_cell(stratum::horizontal_t script)
{
    // Saturated, so a cell far off the grid stays off it rather than asking for any cell.
    const auto moved = [](std::int32_t c) {
        // The sum is made in 64 bits and cut to the 32-bit maximum: 5 becomes 7, and the largest
        // coordinate stays as it is.
        constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
        return c == stratum::kMissing ? c
                                      : static_cast<std::int32_t>(std::min(std::int64_t{c} + kScriptCellOffset, kLargest));
    };
    return {moved(script.x), moved(script.z)};
}

serial_t add_unit_by_script(system_t& system, std::int32_t id, stratum::horizontal_t cell, std::int32_t direction,
                            std::int32_t a, std::int32_t b)
{
    const info::unitinf_t* record = find_unitinf(id);
    if (record == nullptr || system.floor() == nullptr)
        return 0;
    // Plain units keep radius 0, so the loop below tries them once. Objects of the listed types
    // start at 6, except subkinds 2 to 4 away from monster floors.
    std::int32_t radius = 0;
    if (is_object_kind(record->type)) {
        const bool wide = record->word_20 >= 2 && record->word_20 <= 4;
        radius = !wide || floor_type(system.floor_state.word) == kFloorMonster ? kSearchRadius : 0;
    }
    std::int32_t facing = direction;
    bool placed = false;
    // Goes from the widest radius down to 0 and stops at the first success. Every try starts again
    // from the script's own cell and direction, so a failed one leaves no trace in the next.
    for (std::int32_t r = radius; r >= 0 && !placed; --r) {
        stratum::horizontal_t tried = cell;
        facing = direction;
        placed = place_on_floor(system, *record, tried, facing, r, false, 0.0);
        if (placed)
            cell = tried;
    }
    // A placement alone is not enough: the cell must also pass the test for this record, or
    // nothing is added and 0 is returned.
    if (!placed || !cell_free_for(system, *record, cell)) {
        DebugPrintf("battle: no place for unit 0x%08x", static_cast<unsigned>(id));
        return 0;
    }
    if (record->type != kSpawnedKind) {
        // Types 1 and 2 end here with 0, though a cell was found for them.
        if (record->type < kFirstObjectKind)
            return 0;
        // An unset hook answers null, which becomes serial 0, just like a refused object.
        const std::shared_ptr<unit::lower_t> object =
            system.hooks.add_floor_trap.call_or(nullptr, *record, cell, a, b, nullptr, true);
        return object ? object->serial : 0;
    }
    unit_spawn_t request;
    request.record = record;
    request.cell = cell;
    request.facing = facing;
    request.level_mode = 1;
    request.level = a;
    // The low two bits are independent: b = 3 asks for a boss that is also a mutant, b = 2 for a
    // mutant only.
    request.boss = (b & 0x01) != 0;
    request.variant = (b & 0x02) != 0;
    const std::shared_ptr<unit::npc_unit_t> unit = system.hooks.spawn_unit.call_or(nullptr, request);
    return unit ? unit->serial : 0;
}

std::shared_ptr<unit::player_unit_t> replace_player_unit(system_t& system, std::int32_t id,
                                                         stratum::horizontal_t position, std::int32_t direction)
{
    const info::unitinf_t* record = find_unitinf(id);
    if (record == nullptr)
        return nullptr;
    // Held until the function returns, so the old unit outlives its removal from the battle below.
    // Without an old player the largest double stands in for its HP, and the new unit's own HP
    // decides.
    const std::shared_ptr<unit::player_unit_t> old = system.active_player();
    const double old_hp = old ? old->hp() : std::numeric_limits<double>::max();
    unit::unit_init_t init =
        unit::make_unit_init(system, record, position, direction, unit::kPlayerSide, system.seeds, old.get());
    auto player = std::make_shared<unit::player_unit_t>(init);
    // A NaN falls to 1 as well: std::max keeps its first argument when the comparison fails.
    status_instance().for_update().hp = std::max(1.0, std::min(player->hp(), old_hp));
    // Collected first because remove_unit erases from the map this loop walks. The new player is
    // not registered yet; added earlier, it would be listed and removed with the others.
    std::vector<serial_t> others;
    for (const auto& [serial, unit] : system.units)
        if (unit && (unit::friendly_byte(unit->sides) & unit::kPlayerSide) != 0)
            others.push_back(serial);
    for (const serial_t serial : others)
        system.remove_unit(serial);
    system.add_unit(player);
    // Set by hand because active_player trusts its cache as long as the cached unit is alive, and
    // the old one is still held here.
    system.active_player_cache = player;
    set_ivalue(kActivePlayerVariable, id);
    return player;
}

}  // namespace rothmel::battle
