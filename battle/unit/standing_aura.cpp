/*
 * Turns a unit's place on the floor into an on or off state and reports it when it differs from
 * the one the controller holds. update_standing_aura tests the passive, standing_aura_state
 * decides and stores the state, and the callback receives it. push_change_aura_order builds the
 * order that shows such a change.
 */
#include "battle/unit/standing_aura.h"

#include "battle/act/actor_orders.h"
#include "battle/battle_system.h"
#include "battle/logic/controllers.h"
#include "battle/support/order_addressing.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_change_values.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kStandingAuraPassive = 79;

bool stands_on_aura_object(unit_t& unit)
{
    if (unit.owner == nullptr)
        return false;
    if (unit.owner->flag_word & kAuraEverywhereFlag)
        return true;
    return unit.owner->lowers.any_in_area(unit.area(), [](lower_t& object) {
        return object.record != nullptr && object.record->id == kAuraObjectRecord;
    });
}

}  // namespace

void push_change_aura_order(act::order_list_t& orders, unit_t& unit, bool on, bool immediate)
{
    auto order = std::make_shared<act::change_aura_t>();
    address_to_unit(*order, unit.serial);
    set_order_flags(*order, false, !immediate);
    order->fresh = true;
    order->target = static_cast<std::int32_t>(unit.serial);
    order->aura = unit_aura(unit, kStandingAura);
    order->on = on;
    orders.push_back(std::move(order));
}

std::optional<bool> standing_aura_state(unit_t& unit, logic::log_t& controller, bool check)
{
    // Without `check` the area is not searched and the state is -1. A first decision of off, from
    // 0 to -1, also counts as a change and is returned as false.
    const std::int32_t state = check && stands_on_aura_object(unit) ? 1 : -1;
    if (controller.kind79_state == state)
        return std::nullopt;
    controller.kind79_state = state;
    return state > 0;
}

void update_standing_aura(unit_t& unit, logic::log_t& controller, const aura_callback_t& on_aura)
{
    const bool has = unit.has_passive(kStandingAuraPassive);
    // A unit without the passive needs work only from state 1, which has to drop to -1 once so
    // that the aura goes off.
    if (!has && controller.kind79_state <= 0)
        return;
    if (const std::optional<bool> state = standing_aura_state(unit, controller, has))
        on_aura(*state);
}

}  // namespace rothmel::battle::unit
