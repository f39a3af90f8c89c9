/*
 * Decides at an enemy's turn end whether it sleeps on, wakes or falls asleep. Sleep is a condition
 * entry on the unit: a sleeper is tested against its neighbours, while a waking enemy must pass
 * the checks of its surroundings and then a random draw. Both transitions compare the entry ids
 * from before and after the change, so that unit_state_changes can append the matching orders.
 */
#include "battle/unit/enemy_sleep.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_system.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint8_t kConditionForbidsSleep = 0x04;

// The binary search relies on entry_sources giving the ids in ascending order.
bool has_entry(unit_t& unit, std::int32_t id)
{
    const std::vector<std::int32_t> ids = entry_sources(unit);
    return std::binary_search(ids.begin(), ids.end(), id);
}

// The living companions of the chain, in chain order.
std::vector<std::shared_ptr<unit_t>> living_valets(system_t& battle)
{
    std::vector<std::shared_ptr<unit_t>> valets;
    for (unit_ptr valet = battle.first_chain_valet(true); valet;) {
        valets.push_back(valet);
        const auto* as_valet = dynamic_cast<valet_unit_t*>(valet.get());
        // Stepping on needs a valet_unit_t; a chain member of another type is still listed but
        // ends the walk.
        valet = as_valet != nullptr ? battle.next_chain_valet(*as_valet, true) : nullptr;
    }
    return valets;
}

// True only when wake_up really took entries off. The companions are gathered into a list first,
// so the orders and entry changes of a wake-up do not disturb a running chain walk.
bool woken_by_neighbour(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other)
{
    system_t& battle = *enemy.owner;
    const std::shared_ptr<player_unit_t> player = battle.active_player();
    if (player && areas_adjacent(player->area(), enemy.area()) && wake_up(enemy, orders, other))
        return true;
    for (const std::shared_ptr<unit_t>& valet : living_valets(battle))
        if (areas_adjacent(valet->area(), enemy.area()) && wake_up(enemy, orders, other))
            return true;
    return false;
}

bool in_sight_or_room(const stratum::floor_t& floor, std::int32_t room, const unit_t& enemy, std::int32_t radius,
                      const unit_t& watcher)
{
    // Sharing the room is enough at any distance; outside it the watcher must be within the
    // radius. Example: with radius 3, a watcher in another room at distance 3 counts, at distance
    // 4 it does not.
    return floor.room_index_at(watcher.position()).first == room ||
           area_distance(watcher.area(), enemy.area()) <= radius;
}

bool watched(enemy_unit_t& enemy, const stratum::floor_t& floor, std::int32_t room)
{
    system_t& battle = *enemy.owner;
    const std::shared_ptr<player_unit_t> player = battle.active_player();
    if (!player && !battle.purge_valet_chain(true))
        return false;
    // The radius is the enemy's own sight, so the test asks how far the enemy sees, not how far
    // the watcher does.
    const std::int32_t radius = enemy.sight().radius;
    if (player && in_sight_or_room(floor, room, enemy, radius, *player))
        return true;
    const std::vector<std::shared_ptr<unit_t>> valets = living_valets(battle);
    return std::any_of(valets.begin(), valets.end(), [&](const std::shared_ptr<unit_t>& valet) {
        return in_sight_or_room(floor, room, enemy, radius, *valet);
    });
}

// One entry whose condition record carries the bit is enough; ids without a condition record are
// passed over.
bool condition_forbids_sleep(unit_t& unit)
{
    for (const std::int32_t id : entry_sources(unit)) {
        const info::conditioninf_t* condition = find_conditioninf(id);
        if (condition != nullptr && (fields::read_at<std::uint8_t>(*condition, 51) & kConditionForbidsSleep) != 0)
            return true;
    }
    return false;
}

bool near_room_exit(const stratum::floor_t& floor, std::int32_t room, stratum::horizontal_t position)
{
    const std::int64_t width = floor.width(), cells = width * floor.height();
    for (const stratum::grid_no cell : floor.room_cells(room)) {
        // Cells outside the grid are skipped, and the width test keeps the division below from
        // running with 0.
        if (cell < 0 || cell >= cells || width <= 0)
            continue;
        // Cell numbers run row by row. Example: at width 40, cell 85 is x 5, z 2; an enemy at x 6,
        // z 3 differs by 1 on both axes and counts as near, since diagonals count too.
        const std::int64_t x = cell % width, z = cell / width;
        if (std::max(std::llabs(x - position.x), std::llabs(z - position.z)) <= 1)
            return true;
    }
    return false;
}

double sleep_chance(unit_t& enemy)
{
    double chance = 0.0;
    // The highest factor wins and the factors do not add up: 0.2 and 0.3 give 0.3. Without such a
    // passive the chance stays 0.
    for (const auto& [row, count] : enemy.collect_passives(kSleepKind))
        chance = std::max(chance, static_cast<double>(fields::passive_factor(*row)));
    return chance;
}

bool draws_sleep(enemy_unit_t& enemy, double chance)
{
    logic::ai_t& ai = enemy.ai();
    // The roll state is made once and then kept in the enemy's AI, so later draws continue its
    // sequence instead of repeating the first.
    if (!ai.listed_id_roll)
        ai.listed_id_roll = std::make_unique<logic::listed_id_roll_t>(logic::roll_listed_id(enemy));
    return xorshift64_chance(ai.listed_id_roll->state, chance);
}

bool may_fall_asleep(enemy_unit_t& enemy)
{
    const stratum::floor_t* floor = enemy.owner->floor();
    if (floor == nullptr)
        return false;
    const std::int32_t room = floor->room_index_at(enemy.position()).first;
    // A negative room index, a position in no room, rules sleep out before the room is used for
    // the other tests.
    return room >= 0 && !watched(enemy, *floor, room) && !condition_forbids_sleep(enemy) &&
           !enemy.owner->lowers.any_in_area(enemy.area(), [](lower_t&) { return true; }) &&
           !near_room_exit(*floor, room, enemy.position());
}

bool fall_asleep(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other)
{
    // The ids must be copied before the entry is added, as the orders are built from the
    // difference.
    const std::vector<std::int32_t> before = entry_sources(enemy);
    if (!add_passives_of(enemy, kSleepCondition, 2147483647.0).changed)
        return false;
    unit_t* const slot = other;
    unit_state_changes(orders, enemy, before, entry_sources(enemy), {}, &slot, 0);
    return true;
}

}  // namespace

bool enemy_sleep_check(enemy_unit_t& enemy, act::order_list_t& orders, unit_t* other)
{
    if (enemy.owner == nullptr)
        return false;
    // A sleeper that is woken returns false, so the rest of its turn end goes on; it is not put
    // back to sleep in the same call.
    if (has_entry(enemy, kSleepCondition))
        return !woken_by_neighbour(enemy, orders, other);
    // The draw comes after the surroundings are checked, so an enemy that may not sleep here does
    // not advance its roll state.
    return may_fall_asleep(enemy) && draws_sleep(enemy, sleep_chance(enemy)) && fall_asleep(enemy, orders, other);
}

bool wake_up(unit_t& unit, act::order_list_t& orders, unit_t* other)
{
    const entries_change_t change = remove_passives_of(unit, kSleepCondition);
    if (!change.changed)
        return false;
    unit_t* const slot = other;
    unit_state_changes(orders, unit, change.before, entry_sources(unit), {}, &slot, 0);
    return true;
}

}  // namespace rothmel::battle::unit
