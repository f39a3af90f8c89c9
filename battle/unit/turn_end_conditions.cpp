/*
 * Carries a unit's conditions through the end of a turn and records what the change shows.
 * turn_end_conditions first restores the conditions that passives keep, then advances all of them
 * and presents the result. For the player it goes on to the field, the traps and the companions.
 * Each presentation compares the sources held before a change with those held now, so it has to
 * come after the change.
 */
#include "battle/unit/turn_end_conditions.h"

#include <algorithm>
#include <memory>

#include "battle/act/actor_orders.h"
#include "battle/battle_system.h"
#include "battle/support/order_emission.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/unit_display_orders.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kKeptConditionKind = 135;
constexpr std::int32_t kFieldChangedText = 164;
// A kept condition is put back quietly and never runs out.
constexpr double kUnlimitedDuration = 2147483647.0;

void restore_kept_conditions(unit_t& unit)
{
    if (!unit.has_passive(kKeptConditionKind))
        return;
    // The ids must be in ascending order for the binary search below. They are read once, before
    // the loop adds anything.
    const std::vector<std::int32_t> ids = entry_sources(unit);
    for (const auto& [row, count] : unit.collect_passives(kKeptConditionKind)) {
        const std::int32_t condition = fields::passive_param(*row, 0);
        // A condition the unit still has is left with its own duration, and an id without a
        // condition record is skipped.
        if (!std::binary_search(ids.begin(), ids.end(), condition) && find_conditioninf(condition) != nullptr)
            add_passives_of(unit, condition, kUnlimitedDuration);
    }
}

void present_state_change(act::order_list_t& orders, unit_t& unit, const std::vector<std::int32_t>& before,
                          unit_t* other)
{
    unit_t* const slot = other;
    // The current sources are read here, so `before` must have been taken ahead of the change;
    // otherwise both lists agree and no difference can be found.
    unit_state_changes(orders, unit, before, entry_sources(unit), {}, &slot, 0);
    emit_condition_display(orders, unit, &slot);
}

// What the player's advance did to the field and its traps.
void present_player_advance(act::order_list_t& orders, unit_t& unit, const player_advance_result_t& result,
                            unit_t* other)
{
    unit_t* const slot = other;
    if (result.field_changed)
        orders.push_back(make_unit_log_shared(unit, other, shared_text(log_message(kFieldChangedText))));
    if (result.traps_expired) {
        // The raw pointers stay valid during the call because `result` still owns the expired
        // traps.
        std::vector<object_t*> removed;
        for (const std::shared_ptr<ltrap_t>& trap : result.expired_traps)
            removed.push_back(trap.get());
        emit_removed_objects_orders(orders, unit, removed, &slot);
    }
    for (const std::shared_ptr<ltrap_t>& trap : result.counting_traps)
        if (trap)
            make_footer_order(orders, unit, other, order_id(*trap), shared_text(trap->detailed_name()));
}

// The companions lose the entries the player's ended conditions granted them.
void withdraw_from_valets(act::order_list_t& orders, unit_t& player, const std::vector<std::int32_t>& ids,
                          unit_t* other)
{
    if (ids.empty() || player.owner == nullptr)
        return;
    // The companions are gathered first, so the removals and their presentation do not run inside
    // a walk over the battle's unit map.
    std::vector<std::shared_ptr<unit_t>> valets;
    for (const auto& [serial, unit] : player.owner->units)
        if (unit && (friendly_byte(unit->sides) & 0x02u) != 0)
            valets.push_back(unit);
    for (const std::shared_ptr<unit_t>& valet : valets)
        for (const std::int32_t id : ids) {
            const entries_change_t change = remove_passives_of(*valet, id);
            // An id that the companion held no entries for changes nothing and gives no orders.
            if (change.changed)
                present_state_change(orders, *valet, change.before, other);
        }
}

}  // namespace

void turn_end_conditions(unit_t& unit, act::order_list_t& orders, unit_t* other, bool hold_back)
{
    // This runs ahead of the `hold_back` test, so kept conditions come back even while time stands
    // still. It also precedes the advance, which therefore already sees them.
    restore_kept_conditions(unit);
    if (hold_back)
        return;
    const std::unique_ptr<advance_conditions_result_t> result = unit.advance_conditions();
    if (!result)
        return;
    if (result->changed)
        present_state_change(orders, unit, result->ids_before, other);
    // Only the player's advance yields this derived result; for other units the cast gives null
    // and the field and trap part is passed over.
    if (const auto* player_result = dynamic_cast<const player_advance_result_t*>(result.get()))
        present_player_advance(orders, unit, *player_result, other);
    if ((friendly_byte(unit.sides) & kPlayerSide) != 0)
        withdraw_from_valets(orders, unit, result->extra_ids, other);
}

void make_footer_order(act::order_list_t& orders, const unit_t& unit, unit_t* other, std::int32_t target,
                       const basic_string_t<char16_t>& text)
{
    auto footer = std::make_shared<act::footer_t>();
    footer->target = target;
    footer->footer = std::u16string(text.view());
    append_about(orders, std::move(footer), unit, other);
}

}  // namespace rothmel::battle::unit
