/*
 * Spawns units for the player at turn ends, on a schedule kept in the dungeon record, where 0
 * means that no turn is set. A due turn end counts the floor objects already present, lets the
 * passive's rows share the room left under their caps, and passes the sum to the battle's spawn
 * hook if a turn had been set. Spawning and scheduling are separate decisions: a due turn without
 * room still moves the schedule on by the interval.
 */
#include "battle/unit/periodic_summons.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "battle/battle_system.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_emission.h"
#include "battle/unit/lower_cell_index.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_orders.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kPeriodicSummonKind = 14;
// Floor objects of this type count toward the summons' cap.
constexpr std::int32_t kSummonedObjectType = 4;

std::int32_t summoned_objects(system_t& battle)
{
    std::int32_t count = 0;
    for (const lower_cell_index_t::entry_t& entry : battle.lowers.entries())
        if (entry.object && entry.object->record != nullptr && entry.object->record->type == kSummonedObjectType)
            ++count;
    return count;
}

struct summons_t {
    std::int32_t total = 0;
    std::int32_t interval = std::numeric_limits<std::int32_t>::max();
};

// Each row adds up to its step, never past its cap of counted objects; the shortest interval wins.
summons_t count_summons(player_unit_t& player, std::int32_t counted)
{
    // The count grows by what each row adds, so later rows see less room. With 3 objects present,
    // a row of step 4 and cap 5 adds 2; a second row of step 4 and cap 8 then has room for 3,
    // which makes 5 in total.
    summons_t summons;
    player.for_each_passive(kPeriodicSummonKind, [&](const info::passiveinf_t& row) {
        const std::int32_t interval = fields::passive_param(row, 0);
        const std::int32_t step = fields::passive_param(row, 1);
        // Taken in 64 bits, since a very low cap minus the count can leave the 32-bit range.
        // Negative room adds nothing.
        const std::int64_t room = std::int64_t{fields::passive_param(row, 2)} - counted;
        const std::int64_t add = room < step ? room : (step < 0 ? 0 : step);
        if (add > 0) {
            counted = saturating_add(counted, add);
            summons.total = saturating_add(summons.total, add);
        }
        summons.interval = std::min(summons.interval, interval);
        return false;
    });
    // No row lowered the start value, so the next turn is used instead of one that is never
    // reached.
    if (summons.interval == std::numeric_limits<std::int32_t>::max())
        summons.interval = 1;
    return summons;
}

void spawn(system_t& battle, std::int32_t count, act::order_list_t& orders, unit_t* other)
{
    auto token = std::make_shared<int>(0);
    // The hook gets its own share of the token before the order takes over the other one.
    battle.hooks.spawn_units.call_or(0, count, std::shared_ptr<void>(token));
    // The presentation holds the token until the spawned units are shown.
    std::unique_ptr<act::discard_t> discard = make_discard(other != nullptr ? other->serial : 0, std::move(token));
    orders.push_back(unique_to_shared(discard));
}

}  // namespace

void periodic_summons(player_unit_t& player, act::order_list_t& orders, unit_t* other)
{
    if (player.owner == nullptr)
        return;
    system_t& battle = *player.owner;
    const std::int32_t next = next_summon_turn(dungeon_instance().get());
    if (!player.has_passive(kPeriodicSummonKind)) {
        if (next != 0)
            set_next_summon_turn(dungeon_instance().for_update(), 0);
        return;
    }
    // Clamped before the cast, or a huge turn number would turn negative and never be due.
    const std::int32_t turn = static_cast<std::int32_t>(std::min<std::uint32_t>(
        battle.turn.current, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())));
    if (turn < next)
        return;
    const summons_t summons = count_summons(player, summoned_objects(battle));
    // With next at 0 the pass only needs the interval: at turn 5 with interval 10 it stores 15,
    // and the first spawn comes at turn 15 or later.
    if (summons.total > 0 && next != 0)
        spawn(battle, summons.total, orders, other);
    // Far intervals stop at the largest turn rather than wrapping into the past.
    const std::int32_t scheduled = saturating_add(std::max(summons.interval, 1), turn);
    // At least 1, because a stored 0 would read as no schedule.
    set_next_summon_turn(dungeon_instance().for_update(), std::max(scheduled, 1));
}

}  // namespace rothmel::battle::unit
