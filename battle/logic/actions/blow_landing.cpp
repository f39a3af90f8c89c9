/*
 * Takes one blow off a struck unit's HP and keeps its side effects together: the recorded change,
 * the survival count, the attacker marks and the weapon's log lines. Those lines travel on the
 * damaged unit's snapshot: one function formats them into its pending list, another writes them to
 * the order and empties the list, so formatting has to come before logging.
 */
#include "battle/logic/actions/blow_landing.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "battle/act/hp_display.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/support/order_emission.h"
#include "battle/support/passive_row.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kImmunityLine = 172;

// The survival counter of a protected NPC that kept 1 HP: one more than an NPC attacker's, the
// smaller of that and its own when it already survived.
void count_survival(unit::unit_t& survivor, unit::unit_t& attacker)
{
    if (survivor.owner != nullptr) {
        if (!survivor.owner->survivors)
            survivor.owner->survivors.emplace();
        survivor.owner->survivors->insert(survivor.serial);
    }
    if (!unit::is_npc(survivor))
        return;
    std::int32_t& counter = survivor.ai().strike_count;
    if (!unit::is_npc(attacker)) {
        counter = 1;
        return;
    }
    const std::int32_t theirs = attacker.ai().strike_count;
    // The addition stops at the largest int32, and a negative attacker counter still yields 1.
    // With an attacker at 2, v is 3: a survivor at 0 takes 3, one at 5 drops to 3, one at 1 stays.
    const std::int32_t v = std::max(1, theirs < std::numeric_limits<std::int32_t>::max() ? theirs + 1 : theirs);
    counter = counter == 0 ? v : std::min(counter, v);
}

}  // namespace

std::optional<double> land_blow_hp(act::unit_t& record, unit::unit_snapshot_t& damaged, unit::unit_t& attacker,
                                   double hp, double damage)
{
    unit::unit_t& unit = *damaged.unit;
    double remaining = hp - damage;
    // 30 HP struck for 50 gives -20, which becomes 1 for a protected unit and is passed on as -20
    // for another. The self-inflicted case has to leave before set_vital, so that neither the HP
    // nor the change record is touched.
    if (unit.record != nullptr && is_protected(*unit.record) && remaining < 1.0) {
        if (&unit == &attacker) {
            record.down_mark = 1;
            return std::nullopt;
        }
        remaining = 1.0;
        count_survival(unit, attacker);
    }
    set_vital(damaged, kVitalHp, remaining);
    // The full damage is recorded even when survival cut the loss: 30 HP struck for 50 is recorded
    // as 30 to 1 with -50.
    record_hp_change(record, damaged, hp, remaining, -damage);
    if (damage > 0.0 && unit::is_npc(unit))
        unit.ai().result_flags |= attacker.sides;
    return remaining;
}

void keep_immunity_lines(const unit::unit_t& attacker, unit::unit_snapshot_t& target, const damage_result_t& result)
{
    if (!result.race_spared || dynamic_cast<const unit::player_unit_t*>(&attacker) == nullptr ||
        attacker.record == nullptr || target.unit->record == nullptr)
        return;
    const std::int32_t wearer = attacker.record->id;
    item_container_t& items = items_container().view();
    const std::size_t index = equipment_t(items).find_kind7(wearer);
    if (index == item_container_t::npos)
        return;
    const item_t& weapon = items.records[index];
    const std::int32_t race = attack_race(*target.unit->record);
    for (const auto& [row, count] : item_passive_counts(weapon, wearer, false, kRaceImmunityPassive)) {
        if (row_parameter(*row, 0) != race)
            continue;
        bttext_message_t message = bttext_plain_text(kImmunityLine, 0);
        AppendColouredIdName(message, weapon.id);
        bttext_put_unit_of(message, *target.unit);
        if (!message.text.empty())
            target.pending_logs.emplace_back(message.text);
    }
}

void log_pending_lines(act::action_t& order, unit::unit_snapshot_t& damaged)
{
    for (const std::u16string& line : damaged.pending_logs)
        show_log_push_3(order, log_text_t(std::u16string_view(line)));
    // Cleared so that a later blow on the same snapshot does not log these lines again.
    damaged.pending_logs.clear();
}

}  // namespace rothmel::battle::logic
