/*
 * Counts the time stop and the loss down in the owner's field conditions, and on the call where
 * one runs out appends an order followed by its log line. The darkness has no countdown: it ends
 * once a scan of the battle's units finds no carrier of the passive. In each case the stored state
 * is settled before anything is appended, so a repeated call finds nothing to end and stays
 * silent. Both darkness functions share that one test, so whichever runs first shows the end and
 * the other adds nothing.
 */
#include "battle/unit/field_effect_ends.h"

#include <memory>
#include <optional>

#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/battle_system.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kDarknessKind = 131;

// Counts one turn end off the counter; true when the effect has just ended.
bool count_down(std::int32_t& counter)
{
    // A counter at 0 or below is an effect that is not running, so it cannot end twice: 2 becomes
    // 1 (false), 1 becomes 0 (true), and the next call returns false.
    if (counter <= 0)
        return false;
    return --counter <= 0;
}

bool count_down(std::optional<std::int32_t>& counter)
{
    // Here emptiness, not zero, means that no effect is running. A stored 0 therefore still ends:
    // it drops to -1, is cleared and reports true.
    if (!counter)
        return false;
    if (--*counter > 0)
        return false;
    counter.reset();
    return true;
}

serial_t serial_of(const unit_t* other) { return other != nullptr ? other->serial : 0; }

template <class Order>
void append_effect_end(act::order_list_t& orders, unit_t& unit, unit_t* other, std::unique_ptr<Order> order,
                       std::int32_t text_id)
{
    // The text names `unit`, while the order and the log line carry the serial of `other`, or 0
    // when there is none.
    const log_text_t text = shared_text(unit_log_message(text_id, unit));
    address_to_unit(*order, serial_of(other));
    orders.push_back(unique_to_shared(order));
    std::unique_ptr<act::log_t> line = log_order_unit(serial_of(other), text);
    orders.push_back(unique_to_shared(line));
}

bool darkness_kept(system_t& battle)
{
    // Null slots in the unit map are skipped; the first carrier settles the answer.
    for (const auto& [serial, unit] : battle.units)
        if (unit && unit->has_passive(kDarknessKind))
            return true;
    return false;
}

// Frees the pending darkness unless a carrier keeps it; true when it ended.
bool end_darkness(system_t& battle)
{
    // Without pending darkness the test stops here and the units are not scanned.
    if (!battle.field_conditions.darkness || darkness_kept(battle))
        return false;
    battle.field_conditions.darkness.reset();
    return true;
}

}  // namespace

void restore_the_world(unit_t& unit, act::order_list_t& orders, unit_t* other)
{
    if (unit.owner == nullptr)
        return;
    field_conditions_t& field = unit.owner->field_conditions;
    if (!count_down(field.time_stop))
        return;
    // The presentation's stopped time goes with the counter.
    field.time_stop_handle.reset();
    append_effect_end(orders, unit, other, std::make_unique<act::restore_the_world_t>(), 241);
}

void end_loss(unit_t& unit, act::order_list_t& orders, unit_t* other)
{
    // The owner is tested first because the counter is reached through it; a unit outside a battle
    // counts nothing down.
    if (unit.owner == nullptr || !count_down(unit.owner->field_conditions.loss))
        return;
    append_effect_end(orders, unit, other, std::make_unique<act::show_loss_t>(), 197);
}

void push_show_dark(system_t& battle, act::order_list_t& orders, unit_t* other, bool shown)
{
    if (!end_darkness(battle))
        return;
    auto order = std::make_unique<act::show_dark_t>();
    address_to_unit(*order, serial_of(other));
    set_order_flags(*order, false, shown);
    order->darkness = 0.0f;
    order->key = 1;
    orders.push_back(unique_to_shared(order));
}

void push_show_dark_so(system_t& battle, act::action_t& action)
{
    if (end_darkness(battle))
        append_suborder(action, std::make_unique<act::show_dark_so>(0.0f, 1));
}

}  // namespace rothmel::battle::unit
