/*
 * Lets a hit end conditions on the hurt unit and loosen the hold of the unit that has it chained.
 * The entry function derives a chance column and a seed role from the hurt unit's class and uses
 * both for the two steps. First the unit's own conditions are rolled for and removed, then the
 * holder gets its roll. Each removal is queued from the ids before and after it, but only the hurt
 * unit's own cures count in the result.
 */
#include "battle/logic/actions/damage_cures.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/support/passive_row.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kCureOnDamagePassive = 55;
constexpr std::int32_t kKeptBySomeRows = 0x24000002;
constexpr std::int32_t kEndsOnDamage = 0x24000019;
constexpr std::int32_t kReleaseOnDamagePassive = 73;
constexpr std::size_t kKeepOffset = 0x22;
constexpr std::uint8_t kKeepBit = 0x10;

// Condition id -> (chance -> how many tries), both ascending.
using cure_table_t = std::map<std::int32_t, std::map<float, std::uint32_t>>;

// Equal chances for one condition are merged: two rows with chance 0.2 and counts 1 and 2 become
// one entry with three tries. The ordered maps also fix the order of the draws, by id and then by
// chance.
cure_table_t cure_table(unit::unit_t& unit, std::size_t column, const info::skillinf_t* attack)
{
    // Bit 0x10 in byte 0x22 of the attack row shields one condition from these rolls; without an
    // attack row nothing is shielded.
    const bool keeps = attack != nullptr && (attack_row_t(*attack).byte(kKeepOffset) & kKeepBit) != 0;
    cure_table_t table;
    for (const auto& [row, count] : unit.collect_passives(kCureOnDamagePassive)) {
        const std::int32_t id = row_parameter(*row, 0);
        if (keeps && id == kKeptBySomeRows)
            continue;
        table[id][row_rate(*row, column)] += count;
    }
    return table;
}

// The chances of the chained unit's passive-73 entries, in the hurt unit's class column.
std::map<float, std::uint32_t> release_chances(unit::unit_t& chained, std::size_t column)
{
    std::map<float, std::uint32_t> chances;
    for (const auto& [row, count] : chained.collect_passives(kReleaseOnDamagePassive))
        chances[row_rate(*row, column)] += count;
    return chances;
}

// Stops at the first success, so the number of draws taken from the engine varies. Chances {0.1:
// 2, 0.3: 1} make at most three tries, in the order 0.1, 0.1, 0.3; an empty map draws nothing and
// fails.
bool cure_rolls(seed_role_t engine, const std::map<float, std::uint32_t>& chances)
{
    for (const auto& [chance, count] : chances)
        for (std::uint32_t i = 0; i < count; ++i) {
            touch_seeds();
            if (draw_chance(engine, chance))
                return true;
        }
    return false;
}

}  // namespace

std::shared_ptr<unit::unit_t> chained_unit_of(const unit::unit_t& unit) { return unit::lock_chain(unit); }

namespace {

bool cure_own_conditions(act::action_t& order, unit::unit_snapshot_t& damaged, const info::skillinf_t* attack,
                         seed_role_t engine, std::size_t column)
{
    unit::unit_t& unit = *damaged.unit;
    // The ids must be read before any removal: they decide what may be cured and later form the
    // "before" half of the queued change. The binary searches below rely on their ascending order.
    const std::vector<std::int32_t> before = unit::entry_sources(unit);
    if (before.empty())
        return false;
    bool removed = false;
    // The search comes before the roll, so a condition the unit does not carry costs no draw and
    // leaves the engine's sequence alone.
    for (const auto& [id, chances] : cure_table(unit, column, attack))
        if (std::ranges::binary_search(before, id) && cure_rolls(engine, chances))
            removed |= unit::remove_passives_of(unit, id).changed;
    // This one needs no passive and no roll: carrying it when hurt is enough.
    if (std::ranges::binary_search(before, kEndsOnDamage))
        removed |= unit::remove_passives_of(unit, kEndsOnDamage).changed;
    if (!removed)
        return false;
    damaged.conditions_changed = true;
    unit::apply_condition(order, unit, before, unit::entry_sources(unit), {}, 0, 0);
    return true;
}

// The unit holding the hurt one may lose its hold: one success among its passive-73 chances.
void release_chained(act::action_t& order, unit::unit_t& hurt, seed_role_t engine, std::size_t column)
{
    // The rolls use the holder's own passives, and without a holder nothing is drawn. A release is
    // queued in the order but marks no snapshot and is not reported to the caller.
    const std::shared_ptr<unit::unit_t> chained = chained_unit_of(hurt);
    if (!chained || !cure_rolls(engine, release_chances(*chained, column)))
        return;
    const unit::entries_change_t removal = unit::remove_passives_of(*chained, kHugCondition);
    if (removal.changed)
        unit::apply_condition(order, *chained, removal.before, unit::entry_sources(*chained), {}, 0, 0);
}

}  // namespace

bool cure_conditions_on_damage(act::action_t& order, unit::unit_snapshot_t& damaged, const info::skillinf_t* attack)
{
    unit::unit_t& unit = *damaged.unit;
    const std::size_t column = class_index_of(unit);
    // Column 0 draws from the first engine, every other column from the second. Both steps share
    // that engine, so swapping them would change which draws each one gets.
    const seed_role_t engine = column == 0 ? seed_role_t::cure_first : seed_role_t::cure_second;
    const bool removed = cure_own_conditions(order, damaged, attack, engine, column);
    release_chained(order, unit, engine, column);
    return removed;
}

}  // namespace rothmel::battle::logic
