/*
 * Rolls rewards into eight category queues, places them on the floor and reports the boss's bonus
 * as one signed number. add_reward_items runs the steps in order: quotas for the rank, rolling
 * rounds, placement in the rank's order, bonus items, then the boss bonus. The rolling helpers
 * share one reward_roll_t, whose wanted marks are renewed between rounds and decide what a passed
 * chance test may still add. The steps draw from the system's own engines, so the copies taken at
 * the start must go back after the last step.
 */
#include "battle/reward_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>

#include "base/debug_log.h"
#include "base/random.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/defeat_drops.h"
#include "battle/floor_choices.h"
#include "battle/kotodama.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kRewardRankVariable = 13;
constexpr std::size_t kCategories = 8;
// Bounds the rolling, as a category that no table record can fill would otherwise stay wanted
// forever.
constexpr std::int32_t kRollRounds = 100;
constexpr std::int32_t kDefaultDirection = 4;
constexpr std::array<std::int32_t, 3> kPlayerCharacters{10, 20, 30};
constexpr std::array<std::int32_t, 3> kToolSubtypes{0x21000060, 0x21000061, 0x21000062};
constexpr std::size_t kSlotAt = 20;      // of a player character's record: the slot it wears
constexpr std::size_t kFitsSlotAt = 24;  // of an equipment record: the slot it fits
constexpr std::size_t kRewardSubtypeAt = 8;
constexpr std::size_t kStackCountAt = 28;
constexpr std::size_t kExcludableFlagsAt = 68;
constexpr std::uint8_t kExcludable = 0x02;
constexpr std::size_t kNoRewardFlagsAt = 71;
constexpr std::uint8_t kNoReward = 0x80;
constexpr std::int32_t kFirstSpecialItem = 0x06300001;
constexpr std::uint32_t kFirstSpecialItems = 8;
constexpr std::int32_t kRewardReason = 3;
constexpr float kBonusGate = 1.1920929e-07f;

// Categories 0 to 2 hold equipment for the player characters 10, 20 and 30, 3 and 4 the unit
// types 8 and 9, 5 to 7 the three kinds of type 10. Quotas and the drop order by rank 1 to 3.
constexpr std::array<std::array<std::int32_t, kCategories>, 3> kQuotas{{
    {3, 0, 0, 2, 1, 1, 1, 1},
    {3, 3, 0, 2, 1, 0, 0, 0},
    {2, 2, 2, 2, 1, 0, 0, 0},
}};
// Each category stands in a rank's row as often as its quota says: at rank 1 category 0 has quota
// 3 and is named three times, category 3 has 2 and is named twice. A changed quota needs the same
// change here, or rolled items stay unplaced.
constexpr std::array<std::array<std::size_t, 9>, 3> kDropOrder{{
    {4, 5, 6, 0, 0, 0, 7, 3, 3},
    {4, 1, 1, 0, 0, 0, 1, 3, 3},
    {4, 1, 1, 0, 0, 2, 2, 3, 3},
}};

// Items leave from the front, in the order rolled. The queue can outgrow its quota, since wanted
// is renewed only after a whole round; the surplus serves as spares when a placement fails.
struct category_t {
    std::deque<item_t> items;
    std::int32_t quota = 0;
    bool wanted = false;
};
using categories_t = std::array<category_t, kCategories>;

struct reward_roll_t {
    system_t& system;
    categories_t& categories;
    std::array<const info::unitinf_t*, 3> characters{};
    std::int32_t level = 0;
    bool exclude = false;
};

std::uint8_t byte_of(const info::unitinf_t& record, std::size_t at) { return fields::read_at<std::uint8_t>(record, at); }

// Equipment goes to the first player character whose worn slot equals the slot it fits, so the
// order 10, 20, 30 settles a tie. Type 10 goes by its place in kToolSubtypes: 0x21000061 is at
// index 1, giving category 5 + 1 = 6. A record without a category yields no reward.
std::optional<std::size_t> category_of(const reward_roll_t& roll, const info::unitinf_t& record)
{
    switch (record.type) {
    case 7:
        for (std::size_t k = 0; k < roll.characters.size(); ++k)
            if (roll.characters[k] != nullptr && fields::read_at<std::int32_t>(*roll.characters[k], kSlotAt) ==
                                                     fields::read_at<std::int32_t>(record, kFitsSlotAt))
                return k;
        return std::nullopt;
    case 8: return 3;
    case 9: return 4;
    case 10: {
        const auto kind = std::ranges::find(kToolSubtypes, fields::read_at<std::int32_t>(record, kRewardSubtypeAt));
        if (kind == kToolSubtypes.end())
            return std::nullopt;
        return 5 + static_cast<std::size_t>(kind - kToolSubtypes.begin());
    }
    default: return std::nullopt;
    }
}

// Every record of a rollable kind makes its chance test, even when what it would give is left out.
void roll_record(reward_roll_t& roll, const info::droppedinf_t& drop)
{
    // The top byte of the id is its kind: 0x06300001 >> 24 = 6, which may be rolled. Other kinds
    // leave before the chance test and cost no draw.
    const std::uint32_t kind = static_cast<std::uint32_t>(drop.id) >> 24;
    if (kind != 2 && kind != 3 && kind != 4 && kind != 6)
        return;
    if (!xorshift64_chance(roll.system.rng_item, interpolate_band(drop, roll.level)))
        return;
    const info::unitinf_t* record = find_unitinf(drop.id);
    if (record == nullptr || (roll.exclude && (byte_of(*record, kExcludableFlagsAt) & kExcludable) != 0) ||
        (byte_of(*record, kNoRewardFlagsAt) & kNoReward) != 0)
        return;
    if (const std::optional<std::size_t> category = category_of(roll, *record); category && roll.categories[*category].wanted)
        roll.categories[*category].items.push_back(make_item_ref(record->id, 0));
}

// The difficulty's table first (the records its mode admits); then the mode's table, without the
// ids the first one rolled.
void roll_round(reward_roll_t& roll)
{
    const std::int32_t difficulty = roll.system.difficulty != nullptr ? roll.system.difficulty->id : 0;
    // Only admitted ids are noted, so one that the mode keeps out of the first table can still be
    // rolled from the second. An admitted id is noted whether its chance came up or not.
    std::vector<std::int32_t> seen;
    for (const info::droppedinf_t& drop : difficulty_drop_table(difficulty))
        if (mode_admits(drop)) {
            roll_record(roll, drop);
            seen.push_back(drop.id);
        }
    for (const info::droppedinf_t& drop : mode_drop_table())
        if (std::ranges::find(seen, drop.id) == seen.end())
            roll_record(roll, drop);
}

std::int32_t roll_level(const system_t& system)
{
    const info::floorinf_t* record = item_floor_record(system);
    return record != nullptr ? floor_record_level(*record) : system.floor_state.level;
}

// The middle of the floor's first room for a missing coordinate.
stratum::horizontal_t reward_cell(const system_t& system, stratum::horizontal_t cell)
{
    if (cell.x != stratum::kMissing && cell.z != stratum::kMissing)
        return cell;
    stratum::both_edge_t room{};
    if (const stratum::floor_t* floor = system.floor(); floor != nullptr && floor->room_count() > 0)
        room = floor->room_rect(0);
    // The high edge is exclusive: edges 4 and 9 span cells 4 to 8 and give 4 + (9 - 4 - 1) / 2 =
    // 6. Edges 0 and 0 give 0, because -1 / 2 truncates to 0. The 64-bit step keeps the difference
    // from overflowing.
    const auto middle = [](std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int32_t>(lo + (std::int64_t{hi} - lo - 1) / 2);
    };
    return {cell.x == stratum::kMissing ? middle(room.lo.x, room.hi.x) : cell.x,
            cell.z == stratum::kMissing ? middle(room.lo.z, room.hi.z) : cell.z};
}

void drop_on_floor(system_t& system, item_t item, stratum::horizontal_t cell)
{
    const floor_item_placement_t placed = system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, cell, kRewardReason, nullptr);
    if (!placed.item)
        return;
    if (system.actors.attach_object_actor.is_set())
        system.actors.attach_object_actor.call(placed.queue, *placed.item, nullptr, 0.0);
    DebugPrintf("battle: reward 0x%08x at cell %d,%d", static_cast<unsigned>(item.id), cell.x, cell.z);
}

// A stack takes its record's count; an individual item is rolled for the floor.
bool place_reward(system_t& system, item_t item, stratum::horizontal_t near, std::int32_t direction)
{
    // False lets the caller try the next item of the same category.
    if (item.info == nullptr)
        return false;
    const placement_query_t query{false, kMovePlaceFirst, 1, 0, &system};
    const cell_search_t found = find_passable_cell_near(near, direction, query);
    if (!found.found)
        return false;
    item_roll_context_t context{system.rng_acquire};
    const std::int32_t difficulty = system.difficulty != nullptr ? system.difficulty->id : 0;
    init_item(item, system.floor_state.record, context, difficulty, fields::read_at<std::int32_t>(*item.info, kStackCountAt), -1, 2);
    // The engines go back as the roll left them, so the next reward continues their sequence
    // instead of repeating it.
    system.rng_acquire = context.engines;
    drop_on_floor(system, item, {found.x, found.z});
    return true;
}

void place_bonus_item(system_t& system, stratum::horizontal_t near, std::int32_t direction)
{
    // The id is drawn before the cell search and the checks, so the engine advances even when
    // nothing can be placed.
    const std::int32_t id = kFirstSpecialItem + static_cast<std::int32_t>(random_index(system.rng_item, kFirstSpecialItems));
    const placement_query_t query{false, kMovePlaceFirst, 1, 0, &system};
    const cell_search_t found = find_free_cell_near(near, direction, query, 0, std::nullopt);
    item_t item = make_item_ref(id, 2);
    if (item.info == nullptr || !found.found)
        return;
    drop_on_floor(system, item, {found.x, found.z});
}

// The difficulty's bonus chance by the floor's style: its whole part in sure drops, the rest a
// chance (none left: the item engine steps on once instead).
void place_bonus_items(system_t& system, stratum::horizontal_t near, std::int32_t direction)
{
    const info::floorinf_t* floor = item_floor_record(system);
    if (system.difficulty == nullptr || floor == nullptr)
        return;
    const float chance = system.difficulty->bonus_chances[style_column(*floor)];
    if (!(chance > 0.0f))
        return;
    float remainder = chance;
    if (chance > 0.9999f) {
        // A chance of 2.3 gives floor(2.30015) = 2 sure items and leaves about 0.3 to roll. The
        // small addend lifts a value just under a whole number: 0.99995 gives floor(1.0001) = 1,
        // and the remainder is then set to 0 instead of going negative. At most 1000 sure items
        // are placed.
        const double sure = std::min(std::floor(static_cast<double>(chance) + 0.00015), 1000.0);
        remainder = static_cast<double>(chance) > sure ? chance - static_cast<float>(sure) : 0.0f;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(sure); ++i)
            place_bonus_item(system, near, direction);
    }
    if (remainder > 0.0f) {
        if (xorshift64_chance(system.rng_item, remainder))
            place_bonus_item(system, near, direction);
    } else {
        system.rng_item.next();
    }
}

// Kotodama is tried first and youkon only when it gives none, so the two never share a result and
// the sign tells them apart. The grade is bits 20 to 23, so 0x00500000 would give 5; a youkon
// amount of 120 comes back as -120.
std::int32_t boss_bonus(system_t& system, const defeat_drop_state_t& drops, lua_State* state, std::int32_t unit)
{
    if (unit == 0)
        return 0;
    if (const std::uint32_t kotodama = kotodama_drop(system, drops, state, unit, true); kotodama != 0)
        return static_cast<std::int32_t>((kotodama >> 20) & 0xFu);
    const std::int32_t grade = youkon_drop_grade(system, drops, true, false);
    if (grade == 0)
        return 0;
    const std::int32_t amount = drop_amount(system, grade);
    return amount > 0 ? -amount : 0;
}

}  // namespace

std::int32_t add_reward_items(system_t& system, const defeat_drop_state_t& drops, lua_State* state,
                              const reward_request_t& request)
{
    // Nothing returns between these copies and their restoring below. An early return added in
    // between would leave the engines advanced and shift later draws in the battle.
    const Xorshift::xorshift_t<64> item_engine = system.rng_item;
    const auto acquire_engines = system.rng_acquire;
    const stratum::horizontal_t cell = reward_cell(system, request.cell);
    const std::int32_t direction =
        request.direction >= 0 && request.direction <= 7 ? request.direction : kDefaultDirection;
    // Clamped before it becomes an index: a variable of 0 gives row 0 and one of 5 gives row 2.
    const std::size_t rank = static_cast<std::size_t>(std::clamp(get_ivalue(kRewardRankVariable), 1, 3)) - 1;

    categories_t categories;
    for (std::size_t c = 0; c < kCategories; ++c) {
        categories[c].quota = kQuotas[rank][c];
        // Set before the first round, because roll_record adds nothing to an unwanted category.
        categories[c].wanted = categories[c].quota > 0;
    }
    reward_roll_t roll{system, categories};
    for (std::size_t k = 0; k < kPlayerCharacters.size(); ++k)
        roll.characters[k] = find_unitinf(kPlayerCharacters[k]);
    roll.level = roll_level(system);
    roll.exclude = request.exclude;
    for (std::int32_t round = 0; round < kRollRounds; ++round) {
        roll_round(roll);
        bool any = false;
        for (category_t& category : categories) {
            category.wanted = static_cast<std::int64_t>(category.items.size()) < category.quota;
            any = any || category.wanted;
        }
        if (!any)
            break;
    }
    // A cell off the grid places nothing.
    if (system.floor() != nullptr && stratum::to_grid_no(cell) >= 0) {
        // One entry places at most one item. An item that finds no cell is discarded and the next
        // in the queue tried, until one is placed or the queue is empty.
        for (const std::size_t c : kDropOrder[rank]) {
            std::deque<item_t>& items = categories[c].items;
            bool placed = false;
            while (!placed && !items.empty()) {
                placed = place_reward(system, items.front(), cell, direction);
                items.pop_front();
            }
        }
        if (request.bonus_gate >= kBonusGate)
            place_bonus_items(system, cell, direction);
    }
    // Runs before the engines are put back, so any draws it makes from them are undone too, and
    // outside the floor check, so a cell off the grid still gets the bonus.
    const std::int32_t bonus = boss_bonus(system, drops, state, request.bonus_unit);
    system.rng_item = item_engine;
    system.rng_acquire = acquire_engines;
    return bonus;
}

}  // namespace rothmel::battle
