/*
 * Fills a floor with enemies, traps, stops and items, and brings in more enemies later. The passes
 * share one path: a count, a shuffled cell list from placement_cells, a weighted pick of a record,
 * and place_record, which takes the chosen cell out of the list before a hook of the system makes
 * the object. When the hook yields nothing, the object counts as not placed. Enemy races come from
 * a distributer kept in the system for the current floor serial. The passes draw from shared
 * engines, so the order of their steps is part of what a seed gives.
 */
#include "battle/floor_population.h"

#include "battle/floor_choices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "base/debug_log.h"
#include "base/numeric.h"
#include "base/random.h"
#include "battle/act/battle_utilities.h"
#include "battle/battle_floor.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/enemy_distributer.h"
#include "battle/floor_choices.h"
#include "battle/floor_placement.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit_record_places.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kEnemyDistributerKey = 1;
// Enemies ask for more distance from the player than objects do. It is a wish: placement_cells
// shrinks the radius when too few cells would be left.
constexpr std::int32_t kEnemyRadius = 6;
constexpr std::int32_t kPlacementRadius = 1;
constexpr std::int32_t kDefaultFacing = 4;
constexpr std::uint32_t kMonsterMutantConfig = 86;
constexpr float kMonsterMutantChance = 0.1f;
// Index 0 is no category of its own: in the counts it holds the limit for the sum of the others, 1
// to 12.
constexpr std::int32_t kCategories = 13;

// The trap kind special floors leave out: unit type 4 of subtype 3 or 4.
constexpr std::int32_t kSpecialTrapType = 4;
constexpr std::size_t kTrapFlagsAt = 71;
constexpr std::uint8_t kFilteredTrap = 0x04;
constexpr std::uint8_t kOneOfAKind = 0x40;
constexpr std::size_t kEnemyFlagsAt = 72;
constexpr std::uint8_t kWeighsStops = 0x80;

// The stops with a switch, in switch-bit order.
constexpr std::array<std::int32_t, 5> kSwitchedStops{1011, 1013, 1014, 1015, 1016};
constexpr std::int32_t kWeightedStop = 1014;
constexpr std::uint32_t kRoomPassStops = 0x1Eu;  // 1013 to 1016
constexpr std::uint32_t kAllStops = 0x1Fu;

// The special items of a floor, at the difficulty's chances by the record's style column.
constexpr std::int32_t kFirstSpecialItem = 0x06300001;
constexpr std::uint32_t kFirstSpecialItems = 8;
constexpr std::int32_t kSecondSpecialItem = 0x0620000a;
constexpr std::uint32_t kSecondSpecialItems = 2;

using candidates_t = weighted_list_t<const info::unitinf_t*>;

enum class candidate_kind_t { trap, stop, item };

// The shift is done unsigned so that an id with its top bit set gives a positive class: 0x80000000
// gives 128, not a negative number. 0x06300001 gives 6.
std::int32_t id_class(std::int32_t id) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) >> 24); }

std::int32_t subtype_of(const info::unitinf_t& record) { return fields::read_at<std::int32_t>(record, kSubtypeAt); }
std::uint8_t byte_of(const info::unitinf_t& record, std::size_t at) { return fields::read_at<std::uint8_t>(record, at); }

bool is_trap_type(std::int32_t type) { return type == 3 || type == 4 || type == 5 || type == 12; }

// Traps are the trap kinds outside class 0; stops the class-0 records that are neither enemies nor
// items; items the item kinds.
bool is_kind(const info::unitinf_t& record, candidate_kind_t kind)
{
    // The item test comes first because stops are defined by what remains. A class-0 record of a
    // trap type is therefore a stop and not a trap, and a stop may also be of unit type 1.
    const bool item = unit::lower_kind_of(record) == unit::lower_kind_t::item;
    switch (kind) {
    case candidate_kind_t::trap: return id_class(record.id) != 0 && is_trap_type(record.type);
    case candidate_kind_t::stop: return id_class(record.id) == 0 && record.type != 0 && !item;
    case candidate_kind_t::item: return item;
    }
    return false;
}

std::int32_t difficulty_id(const system_t& system) { return system.difficulty != nullptr ? system.difficulty->id : 0; }

// The weighted candidates of the kind among the drop tables of the difficulty at the floor's level;
// ids without a unit record are left out.
candidates_t floor_candidates(const system_t& system, candidate_kind_t kind)
{
    // An id found in several tables counts with each of its weights. The order of the tables sets
    // the order of the entries, which the seeded picks depend on, so it has to stay fixed. Weights
    // that are zero, negative, infinite or not a number are dropped, as they would spoil the total
    // the picks draw against.
    const std::int32_t difficulty = difficulty_id(system);
    const std::int32_t level = system.floor_state.level;
    candidates_t list;
    const auto take = [&](const drop_candidates_t& found) {
        for (const auto& [weight, id] : found.entries)
            if (const info::unitinf_t* record = find_unitinf(id); record != nullptr && is_kind(*record, kind))
                if (std::isfinite(weight) && weight > 0.0)
                    list.add(weight, record);
    };
    take(drop_weights_class0(difficulty, level));
    take(drop_weights_class1(difficulty, level));
    take(drop_weights_other(difficulty, level));
    for (const std::int32_t selector : {-1, 0, 1})
        take(drop_weights_gear(difficulty, level, selector));
    return list;
}

template <class Keep>
void keep_only(candidates_t& list, Keep keep)
{
    // The total is summed anew after the removal; with the old one, picks would still draw over
    // the weight of entries that are gone.
    std::erase_if(list.entries, [&](const auto& e) { return !keep(*e.value); });
    list.total = sum_weights(list.entries, 0.0);
}

// A count no larger than the cells it could fill, so that a huge count from data or a script
// costs no more than the floor has room for.
std::int32_t within_cells(std::int64_t count, const std::vector<stratum::grid_no>& cells)
{
    // The count comes in as 64 bits so that a large product is clamped before it is narrowed. With
    // 120 cells, 500 becomes 120 and -3 becomes 0; with no cells the result is 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(cells.size())));
}

// A cell of the pass's candidates for the record, taken out of them: objects do not keep each
// other off a cell, so one pass never hands a cell out twice.
std::optional<stratum::horizontal_t> place_record(system_t& system, const info::unitinf_t& record,
                                                  std::vector<stratum::grid_no>& cells, double balance,
                                                  std::int32_t& facing)
{
    // A missing position makes choose_placement look for one. The facing passed in is overwritten
    // with the default, which is in range, so no facing is drawn from the placement engine.
    stratum::horizontal_t position{stratum::kMissing, stratum::kMissing};
    facing = kDefaultFacing;
    if (!choose_placement(system, record, position, facing, cells, balance))
        return std::nullopt;
    // The pick worked from the back of the list, so the search for its number does too.
    const auto taken = std::find(cells.rbegin(), cells.rend(), stratum::to_grid_no(position));
    // The base of a reverse iterator points one past its element, hence the step before the erase.
    // The other cells keep their shuffled order. The cell is spent from here on, even if the
    // caller's hook then makes nothing.
    if (taken != cells.rend())
        cells.erase(std::next(taken).base());
    return position;
}

std::shared_ptr<unit::npc_unit_t> spawn_on_floor(system_t& system, const info::unitinf_t& record,
                                                 stratum::horizontal_t cell, std::int32_t facing, bool mutant)
{
    unit_spawn_t request;
    request.record = &record;
    request.cell = cell;
    request.facing = facing;
    request.level_mode = 1;
    request.variant = mutant;
    return system.hooks.spawn_unit.call_or(nullptr, request);
}


// The unit id of an enemy slot, stored as a float in the record 0x80000000; none for a value no
// id can be.
std::optional<std::int32_t> slot_race(const info::floorinf_t& slots, std::size_t slot)
{
    const double id = std::trunc(static_cast<double>(slots.weights[slot]));
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // too. Casting a double outside the range to int32 would be undefined. A stored 1203.0 gives
    // the id 1203.
    if (!(id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(id);
}

}  // namespace

bool lay_object(system_t& system, const info::unitinf_t& record, std::vector<stratum::grid_no>& cells,
                const char* what)
{
    std::int32_t facing = kDefaultFacing;
    const std::optional<stratum::horizontal_t> cell = place_record(system, record, cells, 0.0, facing);
    // The hook runs only once a cell is found. If it gives nothing, the cell is already out of the
    // list, and the next object gets another.
    if (!cell || !system.hooks.add_floor_trap.call_or(nullptr, record, *cell, 0, 0, nullptr, false))
        return false;
    DebugPrintf("battle: %s 0x%08x at cell %d,%d", what, static_cast<unsigned>(record.id), cell->x, cell->z);
    return true;
}

std::int32_t draw_count(Xorshift::xorshift_t<64>& engine, info::floor_count_pair_t pair)
{
    // Equal or reversed bounds give min without touching the engine: {3, 3} gives 3 and {5, 2}
    // gives 5.
    return pair.min < pair.max ? random_in_range(engine, {pair.min, pair.max}) : pair.min;
}

race_distributer_t& floor_enemy_distributer(system_t& system)
{
    // The serial tells floors apart. As long as it matches, the same distributer goes on, so its
    // picks continue instead of starting over with each call.
    if (system.enemy_distributer && system.enemy_distributer_floor == system.floor_state.serial)
        return *system.enemy_distributer;
    // Its engine is derived from the battle's seeds under a key of its own, so race picks do not
    // move the shared engines.
    system.enemy_distributer = std::make_shared<race_distributer_t>(derive_engine(system.seeds, kEnemyDistributerKey, 0));
    system.enemy_distributer_floor = system.floor_state.serial;
    const info::floorinf_t* floor = system.floor_state.record;
    const info::floorinf_t* slots = find_floor_record(info::floorinf_t::kEnemySlotRecord);
    if (floor != nullptr && slots != nullptr) {
        // The two records are read side by side: entry i of the slot record holds a unit id, entry
        // i of the floor's record the weight of that id. Slots without a positive weight or a
        // usable id are left out.
        for (std::size_t i = 0; i < std::size(floor->weights); ++i)
            if (const std::optional<std::int32_t> race = slot_race(*slots, i); race && floor->weights[i] > 0.0f)
                system.enemy_distributer->add(floor->weights[i], *race);
    }
    // Called once, after the last add and also when nothing was added. Callers look the picked id
    // up and check for a missing record before they use it.
    system.enemy_distributer->finish();
    return *system.enemy_distributer;
}

bool add_initial_enemy(system_t& system, std::int32_t kind, std::int32_t count)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return false;
    std::int64_t wanted = count;
    // kFloorCount asks for the floor's own number. Without a floor record it is one less than the
    // rooms but at least 1: six rooms give 5, one room gives 1.
    if (count == kFloorCount)
        wanted = system.floor_state.record != nullptr ? draw_count(system.rng_trap, system.floor_state.record->enemy_count)
                                                      : std::max(1, floor->room_count() - 1);
    if (wanted < 1)
        return false;
    // A monster floor uses the walkable cells, corridors included, at radius 3 or 1 depending on
    // the trigger variable. Other kinds use the rooms' cells at the larger enemy radius.
    std::vector<stratum::grid_no> cells =
        kind == kMonsterFloor
            ? placement_cells(system, {get_ivalue(kMonsterTriggerVariable) != 0 ? 3 : 1, false, false, false, nullptr})
            : placement_cells(system, {kEnemyRadius, false, false, true, nullptr});
    const std::int32_t n = within_cells(wanted, cells);
    // Counts down how many of the next placed enemies are mutants. 1 marks just the first, and the
    // int32 maximum outlasts any n, so it marks them all.
    std::int32_t mutants = 0;
    if (kind == kMutantFirst)
        mutants = 1;
    else if (kind == kMonsterFloor &&
             engine_chance(system.random, config::tuning_float(kMonsterMutantConfig, kMonsterMutantChance)))
        mutants = std::numeric_limits<std::int32_t>::max();
    race_distributer_t& races = floor_enemy_distributer(system);
    // Failed picks and failed spawns use up attempts, so the loop ends even when nothing fits. Ten
    // wanted enemies get 5 + 15 = 20 attempts.
    const std::int32_t attempts = 5 + n * 3 / 2;
    std::int32_t placed = 0;
    for (std::int32_t attempt = 0; attempt < attempts && placed < n; ++attempt) {
        // The chance of aiming for the emptiest room grows as the floor fills. For n = 9 it is 0
        // for the first enemy, about 0.67 once four stand and about 0.94 for the last. n is not 0
        // here, because the loop condition then fails at once.
        const double balance = std::sqrt(static_cast<double>(placed) / n);
        const info::unitinf_t* record = find_unitinf(races.pick(0));
        std::int32_t facing = kDefaultFacing;
        const std::optional<stratum::horizontal_t> cell =
            record != nullptr ? place_record(system, *record, cells, balance, facing) : std::nullopt;
        if (!cell)
            continue;
        const bool mutant = mutants > 0;
        if (!spawn_on_floor(system, *record, *cell, facing, mutant))
            continue;
        // Reached only after a successful spawn, so a failed one does not use up the single mutant
        // of kMutantFirst.
        mutants -= mutant ? 1 : 0;
        ++placed;
        DebugPrintf("battle: enemy 0x%08x at cell %d,%d%s", static_cast<unsigned>(record->id), cell->x, cell->z,
                    mutant ? " (mutant)" : "");
    }
    DebugPrintf("battle: %d of %d enemies placed on floor %d (seeds %08x %08x %08x %08x)", placed, n,
                static_cast<int>(floor_number(system.floor_state.word)), system.seeds[0], system.seeds[1],
                system.seeds[2], system.seeds[3]);
    return placed > 0;
}

namespace {

constexpr std::uint32_t kPopulationFactorConfig = 95;
constexpr std::size_t kUncountedFlagsAt = 70;
constexpr std::uint8_t kUncounted = 0x02;
constexpr std::uint32_t kCountedHostility = 0x01u | 0x04u;

// Tells whether one more enemy may come. Counted are units with one of the two hostility bits and
// at least 1 hit point; a unit without a record counts, one whose record carries the uncounted bit
// does not. The floor must exist, which spawn_reinforcements checks first.
bool population_has_room(const system_t& system)
{
    std::int64_t living = 0;
    for (const auto& [serial, unit] : system.units)
        if (unit && (unit::hostile_byte(unit->sides) & kCountedHostility) != 0 && unit->stored_hp() >= 1.0 &&
            (unit->record == nullptr || (byte_of(*unit->record, kUncountedFlagsAt) & kUncounted) == 0))
            ++living;
    // Halves round to the even number: five rooms at a factor of 0.5 give 2.5 and a cap of 2,
    // seven rooms give 3.5 and a cap of 4. A cap of 0 lets nobody in.
    const double cap = round_half_even_double(static_cast<double>(system.floor()->room_count()) *
                                              config::tuning_float(kPopulationFactorConfig, 1.0f));
    return static_cast<double>(living) < cap;
}

}  // namespace

namespace {

std::shared_ptr<unit::npc_unit_t> spawn_arrival(system_t& system, const info::unitinf_t& record,
                                                stratum::horizontal_t cell, std::int32_t facing)
{
    std::shared_ptr<unit::npc_unit_t> unit = spawn_on_floor(system, record, cell, facing, false);
    if (unit)
        DebugPrintf("battle: enemy 0x%08x arrives at cell %d,%d", static_cast<unsigned>(record.id), cell.x, cell.z);
    return unit;
}

// One enemy of the record on one of the cells (which it takes out of them).
std::shared_ptr<unit::npc_unit_t> arrive_on(system_t& system, const info::unitinf_t& record,
                                            std::vector<stratum::grid_no>& cells)
{
    std::int32_t facing = kDefaultFacing;
    const std::optional<stratum::horizontal_t> cell = place_record(system, record, cells, 0.0, facing);
    return cell ? spawn_arrival(system, record, *cell, facing) : nullptr;
}

// One enemy of the floor's races on one of the cells.
std::shared_ptr<unit::npc_unit_t> arrive(system_t& system, std::vector<stratum::grid_no>& cells)
{
    // The race is picked before a cell is sought, so an arrival that finds no cell has still used
    // a pick of the distributer.
    const info::unitinf_t* record = find_unitinf(floor_enemy_distributer(system).pick(0));
    return record != nullptr ? arrive_on(system, *record, cells) : nullptr;
}

// One enemy of the floor's races on the free cell nearest the position where its shape passes for
// the movement kind as well as for its own walk, facing the position; when there is none, on one of
// the floor's walkable cells (made on the first such need).
std::shared_ptr<unit::npc_unit_t> arrive_near(system_t& system, stratum::horizontal_t position, std::int32_t kind,
                                              std::vector<stratum::grid_no>& fallback)
{
    const info::unitinf_t* record = find_unitinf(floor_enemy_distributer(system).pick(0));
    if (record == nullptr)
        return nullptr;
    const auto passes = [&](stratum::horizontal_t cell) {
        return cell_free_for(system, *record, cell) &&
               is_rect_passable(system, cell, record->id, footprint_side(*record), kind, false, nullptr);
    };
    const cell_search_t found = find_free_cell_near(position, 0, passes, 0, std::nullopt);
    if (found.found) {
        // The offset runs from the found cell to the position: for position (10, 5) and found cell
        // (8, 5) it is (2, 0). A negative direction is replaced by the default facing.
        const std::int32_t facing = act::dir8_from_offset(static_cast<float>(position.x - found.x),
                                                          static_cast<float>(position.z - found.z));
        return spawn_arrival(system, *record, {found.x, found.z}, facing < 0 ? kDefaultFacing : facing);
    }
    // The caller hands in the same list for each arrival, so cells taken earlier stay taken. An
    // empty list is made anew, which also happens once its last cell has been used.
    if (fallback.empty())
        fallback = placement_cells(system, {0, false, false, false, nullptr});
    return arrive_on(system, *record, fallback);
}

std::vector<stratum::grid_no> arrival_cells(system_t& system)
{
    return placement_cells(system, {kEnemyRadius, false, false, true, nullptr});
}

}  // namespace

std::int32_t spawn_reinforcements(system_t& system, std::int32_t count)
{
    if (system.floor() == nullptr || count < 1)
        return 0;
    std::vector<stratum::grid_no> cells = arrival_cells(system);
    std::int32_t came = 0;
    // The population is counted again before each arrival, since the one before may have filled
    // the last place. An arrival that fails still uses one of the tries, so fewer may come than
    // were asked for.
    for (std::int32_t i = within_cells(count, cells); i > 0 && population_has_room(system); --i)
        came += arrive(system, cells) ? 1 : 0;
    return came;
}

std::vector<std::shared_ptr<unit::unit_t>> spawn_wanderers(system_t& system, stratum::horizontal_t position,
                                                           std::int32_t movement_kind, std::int32_t count)
{
    std::vector<std::shared_ptr<unit::unit_t>> came;
    if (system.floor() == nullptr || count < 1)
        return came;
    // One missing coordinate is enough to mean anywhere. A position that is given but lies off the
    // grid brings nobody.
    const bool anywhere = position.x == stratum::kMissing || position.z == stratum::kMissing;
    if (!anywhere && stratum::to_grid_no(position) < 0)
        return came;
    std::vector<stratum::grid_no> cells;
    if (anywhere)
        cells = arrival_cells(system);
    const std::int32_t grid = system.floor()->width() * system.floor()->height();
    // Near a position the cell list is still empty, and within_cells would cut the count to 0, so
    // the size of the grid is the limit instead. Unlike the reinforcements, this path does not ask
    // population_has_room.
    const std::int32_t n = anywhere ? within_cells(count, cells) : std::min(count, grid);
    for (std::int32_t i = 0; i < n; ++i) {
        std::shared_ptr<unit::npc_unit_t> unit =
            anywhere ? arrive(system, cells) : arrive_near(system, position, movement_kind, cells);
        if (unit)
            came.push_back(std::move(unit));
    }
    return came;
}

bool add_initial_traps(system_t& system, bool use_max, bool exclude_special)
{
    const info::floorinf_t* record = trap_floor_record(system);
    if (record == nullptr)
        return false;
    const info::floor_count_pair_t pair = record->trap_count;
    // With use_max the larger bound is taken, whichever field holds it, and no number is drawn for
    // the count.
    const std::int32_t count = use_max ? std::max(pair.min, pair.max) : draw_count(system.rng_trap, pair);
    return place_traps(system, count, exclude_special, false) > 0;
}

std::int32_t place_traps(system_t& system, std::int32_t count, bool exclude_special, bool filtered)
{
    if (system.floor_state.record == nullptr || system.floor() == nullptr)
        return 0;
    std::vector<stratum::grid_no> cells = placement_cells(system, {kPlacementRadius, false, false, true, nullptr});
    candidates_t list = floor_candidates(system, candidate_kind_t::trap);
    // Floors of another type than normal leave the special traps out even when the caller does not
    // ask for it.
    if (exclude_special || floor_type(system.floor_state.word) != kFloorNormal)
        keep_only(list, [](const info::unitinf_t& r) {
            return !(r.type == kSpecialTrapType && (subtype_of(r) == 3 || subtype_of(r) == 4));
        });
    if (filtered)
        keep_only(list, [](const info::unitinf_t& r) {
            // Both bits are masked and compared together: the filtered bit must be set and the
            // one-of-a-kind bit clear. A byte of 0x04 or 0x05 passes, 0x44 does not.
            return (byte_of(r, kTrapFlagsAt) & (kFilteredTrap | kOneOfAKind)) == kFilteredTrap;
        });
    // Removals below leave the pick total as it was: a draw past the remaining weights takes the
    // last entry.
    const double total = list.total;
    // True until the first one-of-a-kind trap is laid. With weights 5, 3 and 2 and the entry of 2
    // removed, the total stays 10, so the last remaining entry is drawn 5 times in 10 instead of 3
    // in 8.
    bool one_of_a_kind = true;
    std::int32_t placed = 0;
    const std::int32_t n = within_cells(count, cells);
    for (std::int32_t i = 0; i < n && !list.entries.empty(); ++i) {
        const info::unitinf_t* const* picked = weighted_pick_total(system.rng_trap, list.entries, total);
        // Refers to the record and not to the list entry, so erasing entries below does not
        // invalidate it. The loop condition ensures there is an entry to pick.
        const info::unitinf_t& trap = **picked;
        // A failed try is not repeated: it counts towards n, so fewer traps than n may be laid.
        if (!lay_object(system, trap, cells, "trap"))
            continue;
        ++placed;
        if (one_of_a_kind && (byte_of(trap, kTrapFlagsAt) & kOneOfAKind) != 0) {
            // The whole group goes at once, not just the trap laid, so at most one trap of the
            // group comes from a pass.
            std::erase_if(list.entries, [](const auto& e) { return (byte_of(*e.value, kTrapFlagsAt) & kOneOfAKind) != 0; });
            one_of_a_kind = false;
        }
    }
    DebugPrintf("battle: %d traps placed", placed);
    return placed;
}

bool stop_excluded(std::uint32_t switches, std::int32_t id)
{
    // Bit i of the switches belongs to entry i of kSwitchedStops, and a clear bit excludes the
    // stop. With switches 0x1E, 1011 is excluded and 1013 is not. Ids without a switch are never
    // excluded.
    for (std::size_t bit = 0; bit < kSwitchedStops.size(); ++bit)
        if (kSwitchedStops[bit] == id)
            return (switches & (1u << bit)) == 0;
    return false;
}

namespace {

// 1.0 plus one for each of the floor's enemy slots whose enemy weighs stops; above 1, sqrt(f + 2).
double stop_factor(system_t& system)
{
    // NaN marks a factor not worked out yet; any other value is reused, so the enemy slots are
    // walked once for each time it is set to NaN.
    if (!std::isnan(system.stop_weight_factor))
        return system.stop_weight_factor;
    double factor = 1.0;
    const info::floorinf_t* floor = system.floor_state.record;
    const info::floorinf_t* slots = find_floor_record(info::floorinf_t::kEnemySlotRecord);
    if (floor != nullptr && slots != nullptr)
        for (std::size_t i = 0; i < std::size(floor->weights); ++i) {
            const std::optional<std::int32_t> race = slot_race(*slots, i);
            const info::unitinf_t* enemy = race && floor->weights[i] > 0.0f ? find_unitinf(*race) : nullptr;
            if (enemy != nullptr && (byte_of(*enemy, kEnemyFlagsAt) & kWeighsStops) != 0)
                factor += 1.0;
        }
    // One such enemy gives sqrt(2 + 2) = 2, two give sqrt(5), about 2.24. With none the factor
    // stays exactly 1.0, which weigh_room_stop compares against.
    system.stop_weight_factor = factor > 1.0 ? std::sqrt(factor + 2.0) : factor;
    return system.stop_weight_factor;
}

// Scales the weights of stop 1014 by the floor's factor; the count grows with the total.
std::int64_t weigh_room_stop(system_t& system, candidates_t& list, std::int64_t count)
{
    // Without stop 1014 in the list there is nothing to scale, and the factor is not worked out.
    const auto first = std::ranges::find_if(list.entries, [](const auto& e) { return e.value->id == kWeightedStop; });
    if (first == list.entries.end())
        return count;
    const double factor = stop_factor(system);
    if (factor == 1.0)
        return count;
    const double before = list.total;
    for (auto& entry : list.entries)
        if (entry.value->id == kWeightedStop)
            entry.weight *= factor;
    list.total = sum_weights(list.entries, 0.0);
    // Example: weights of 10 with 2 of them on stop 1014 and a factor of 2 give 12, so a count of
    // 5 becomes ceil(sqrt(1.2) * 5) = 6. The test for a positive total keeps the division from
    // dividing by zero.
    if (list.total > before && before > 0.0)
        count = static_cast<std::int64_t>(std::ceil(std::sqrt(list.total / before) * static_cast<double>(count)));
    return count;
}

bool stop_pass(system_t& system, info::floor_count_pair_t pair, bool corridors_only)
{
    const std::int32_t count = draw_count(system.rng_trap, pair);
    if (count < 1)
        return false;
    // For corridors 0x1F without 0x1E leaves 0x01: of the switched stops only 1011 stays. Stops
    // without a switch take part in both passes.
    const std::uint32_t switches = corridors_only ? kAllStops & ~kRoomPassStops : kAllStops;
    candidates_t list = floor_candidates(system, candidate_kind_t::stop);
    keep_only(list, [switches](const info::unitinf_t& r) { return !stop_excluded(switches, r.id); });
    if (list.entries.empty())
        return false;
    const std::int64_t weighed = weigh_room_stop(system, list, count);
    std::vector<stratum::grid_no> cells =
        placement_cells(system, {kPlacementRadius, false, corridors_only, !corridors_only, nullptr});
    const std::int32_t n = within_cells(weighed, cells);
    std::vector<const info::unitinf_t*> units;
    std::vector<const info::unitinf_t*> objects;
    // The records are drawn before the first one is laid, so the picks do not depend on what finds
    // a cell. Units are set apart because they are spawned, while the rest are laid as floor
    // objects; the units go first and choose from the full list.
    for (std::int32_t i = 0; i < n; ++i) {
        const info::unitinf_t* record = *weighted_pick(system.rng_trap, list);
        (record->type == 1 ? units : objects).push_back(record);
    }
    bool placed = false;
    for (const info::unitinf_t* record : units) {
        std::int32_t facing = kDefaultFacing;
        if (const std::optional<stratum::horizontal_t> cell = place_record(system, *record, cells, 0.0, facing))
            placed = spawn_on_floor(system, *record, *cell, facing, false) != nullptr || placed;
    }
    // The call stands left of the || on purpose: the other way round, the first success would keep
    // the remaining stops from being laid.
    for (const info::unitinf_t* record : objects)
        placed = lay_object(system, *record, cells, "stop") || placed;
    return placed;
}

}  // namespace

bool add_initial_stops(system_t& system)
{
    const info::floorinf_t* record = system.floor_state.record;
    if (record == nullptr || system.floor() == nullptr)
        return false;
    // Both results are stored before they are joined. Joining the calls directly would skip the
    // corridors whenever the rooms got a stop.
    const bool rooms = stop_pass(system, record->room_stop_count, false);
    const bool corridors = stop_pass(system, record->corridor_stop_count, true);
    return rooms || corridors;
}

std::int32_t floor_item_pick(system_t& system)
{
    candidates_t candidates = floor_candidates(system, candidate_kind_t::item);
    // Only names an item and lays nothing. The result is 0 when there is no candidate to pick.
    const info::unitinf_t* const* picked = weighted_pick(system.rng_item, candidates);
    return picked != nullptr ? (*picked)->id : 0;
}

// Types 6 to 11 map to 1 to 6, so type 8 gives 3. Other types give 0, which add_initial_items
// passes over when it lays items.
std::int32_t item_category(std::int32_t unit_type) { return unit_type >= 6 && unit_type <= 11 ? unit_type - 5 : 0; }

namespace {

using counts_t = std::array<std::int32_t, kCategories>;

std::int32_t category_sum(const counts_t& counts)
{
    std::int32_t sum = 0;
    // Starts at 1 because entry 0 is the limit this sum is held against.
    for (std::int32_t c = 1; c < kCategories; ++c)
        sum += counts[static_cast<std::size_t>(c)];
    return sum;
}

std::vector<std::int32_t> category_references(const counts_t& counts, bool single_for_common)
{
    std::vector<std::int32_t> references;
    for (std::int32_t c = 1; c < kCategories; ++c) {
        const std::int32_t count = counts[static_cast<std::size_t>(c)];
        if (count <= 0)
            continue;
        // A category is listed several times to make a cut there likelier: twice for a count of 1,
        // three times for more, once for the common ones when asked. With 4 in category 2 and 1 in
        // category 6 the list is 2, 6, 6 with single_for_common, else 2, 2, 2, 6, 6. Empty
        // categories are not listed, so a cut cannot hit them.
        const bool single = single_for_common && (c <= 5 || c == 7);
        references.insert(references.end(), single ? 1 : count > 1 ? 3 : 2, c);
    }
    return references;
}

// The early floors of the normal kind take from the rarer categories first.
void cut_early_floor(system_t& system, counts_t& counts)
{
    std::int32_t sum = category_sum(counts);
    // The caller ensures counts[0] is at least 1, so a larger sum means some category is above 0
    // and the list has entries for the modulo.
    while (sum > counts[0]) {
        std::vector<std::int32_t> references = category_references(counts, true);
        do {
            const std::size_t index = system.rng_trap.next() % references.size();
            const std::int32_t category = references[index];
            --counts[static_cast<std::size_t>(category)];
            --sum;
            // An emptied category loses all its references, or a later draw from the same list
            // could push its count below 0. Otherwise just the drawn reference goes, and the list
            // is rebuilt once fewer than two are left.
            if (counts[static_cast<std::size_t>(category)] == 0)
                std::erase(references, category);
            else
                references.erase(references.begin() + static_cast<std::ptrdiff_t>(index));
        } while (references.size() >= 2 && sum > counts[0]);
        sum = category_sum(counts);
    }
}

void cut_other_floor(system_t& system, counts_t& counts)
{
    // The shuffles run on this one copy, so each cut moves the shared engine by a single step:
    // bringing a sum of 8 down to a limit of 5 takes three.
    Xorshift::xorshift_t<64> shuffler = system.rng_trap;
    for (;;) {
        std::vector<std::int32_t> references = category_references(counts, false);
        // Tested before the modulo: past this point the sum is above a limit of at least 1, so the
        // list is not empty.
        if (category_sum(counts) <= counts[0])
            return;
        shuffle_range(shuffler, references.begin(), references.end());
        --counts[static_cast<std::size_t>(references[system.rng_trap.next() % references.size()])];
    }
}

bool place_item(system_t& system, const info::unitinf_t& record, std::vector<stratum::grid_no>& cells)
{
    std::int32_t facing = kDefaultFacing;
    // The cell comes before the rolls, so an item that finds no place uses none of the acquire
    // engine.
    const std::optional<stratum::horizontal_t> cell = place_record(system, record, cells, 0.0, facing);
    if (!cell)
        return false;
    item_t item = make_item_ref(record.id, 0);
    item_roll_context_t context{system.rng_acquire};
    init_item_default(item, system.floor_state.record, context, difficulty_id(system));
    // Stores the engine back after the rolls, so the next item goes on from where this one
    // stopped. This happens even if the hook then lays no item.
    system.rng_acquire = context.engines;
    if (!system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, *cell, 0, nullptr).item)
        return false;
    DebugPrintf("battle: item 0x%08x at cell %d,%d", static_cast<unsigned>(record.id), cell->x, cell->z);
    return true;
}

float special_chance(const system_t& system, bool second)
{
    if (system.difficulty == nullptr)
        return 0.0f;
    // The floor record is used without a test here; add_initial_items has already returned when
    // there is none.
    const std::size_t column = style_column(*item_floor_record(system));
    return second ? system.difficulty->second_special_chances[column] : system.difficulty->first_special_chances[column];
}

std::int32_t special_item(system_t& system, float chance, std::int32_t first, std::uint32_t ids)
{
    // A chance that is 0, negative or NaN is answered without asking the engine. The result 0
    // stands for no item.
    if (!(chance > 0.0f) || !engine_chance(system.random, chance))
        return 0;
    // The index starts at 0, so eight ids from 0x06300001 reach up to 0x06300008.
    return first + static_cast<std::int32_t>(random_index(system.rng_item, ids));
}

}  // namespace

bool add_initial_items(system_t& system, bool use_max)
{
    const info::floorinf_t* floor = item_floor_record(system);
    if (floor == nullptr || system.floor() == nullptr)
        return false;
    counts_t counts{};
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const info::floor_count_pair_t pair = floor->item_counts[c];
        // Negative bounds become 0, so the cuts below start from counts that are not negative.
        counts[c] = std::max(0, use_max ? std::max<std::int32_t>(pair.min, pair.max) : draw_count(system.rng_item, pair));
    }
    // A limit below 1 ends the pass before the special items too. The cutting functions rely on
    // this test.
    if (!use_max && counts[0] < 1)
        return false;
    if (!use_max) {
        if (floor_number(system.floor_state.word) <= 3 && floor_type(system.floor_state.word) == kFloorNormal)
            cut_early_floor(system, counts);
        else
            cut_other_floor(system, counts);
    }
    std::vector<stratum::grid_no> cells = placement_cells(system, {kPlacementRadius, false, false, true, nullptr});
    std::int32_t placed = 0;
    // A braced list is evaluated from left to right, so both special items are drawn before either
    // is laid. They get their cells first and do not count against any category.
    for (const std::int32_t id : {special_item(system, special_chance(system, false), kFirstSpecialItem, kFirstSpecialItems),
                                  special_item(system, special_chance(system, true), kSecondSpecialItem, kSecondSpecialItems)})
        if (const info::unitinf_t* record = id != 0 ? find_unitinf(id) : nullptr)
            placed += place_item(system, *record, cells) ? 1 : 0;
    const candidates_t candidates = floor_candidates(system, candidate_kind_t::item);
    std::array<candidates_t, kCategories> buckets;
    // Each bucket gets its own weights, so a pick weighs an item only against others of its
    // category.
    for (const auto& entry : candidates.entries)
        buckets[static_cast<std::size_t>(item_category(entry.value->type))].add(entry.weight, entry.value);
    for (std::size_t c = 1; c < buckets.size(); ++c) {
        candidates_t& bucket = buckets[c];
        if (bucket.entries.empty())
            continue;
        if (use_max) {
            // With use_max the count only says whether the category takes part: any count above 0
            // tries each candidate once, and nothing is drawn to choose them.
            for (const auto& entry : bucket.entries)
                placed += counts[c] > 0 && place_item(system, *entry.value, cells) ? 1 : 0;
            continue;
        }
        // The limit is read once as the category starts, from the cells that earlier items have
        // left. A try that fails is not repeated.
        for (std::int32_t i = within_cells(counts[c], cells); i > 0; --i)
            placed += place_item(system, **weighted_pick(system.rng_item, bucket), cells) ? 1 : 0;
    }
    DebugPrintf("battle: %d items placed", placed);
    return placed > 0;
}

}  // namespace rothmel::battle
