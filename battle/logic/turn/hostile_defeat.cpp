/*
 * Clears the floor of the remaining hostile units once the last boss has fallen. For each of them
 * the unit leaves the system, a collapse order is appended, and the items it carried are placed
 * with orders of their own. All orders go to the caller's list in that sequence, so a unit's
 * collapse comes before its item orders.
 */
#include "battle/logic/turn/hostile_defeat.h"

#include <memory>
#include <vector>

#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/battle_system.h"
#include "battle/logic/turn/boss_fall.h"
#include "battle/support/order_addressing.h"
#include "battle/unit/death_core.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::logic {

namespace {

constexpr double kDropActorDelay = 0.1;

// Returns a separate list because the caller removes units from system.units while walking it. The
// shared pointers also keep each unit usable after its removal from the map. The boss is left out
// by address.
std::vector<std::shared_ptr<unit::unit_t>> other_hostile_units(const system_t& system, const unit::unit_t& boss)
{
    std::vector<std::shared_ptr<unit::unit_t>> hostile;
    for (const auto& [serial, unit] : system.units)
        if (unit && unit.get() != &boss && unit::hostile_byte(unit->sides) != 0)
            hostile.push_back(unit);
    return hostile;
}

// The unit is addressed by serial, so the order can be built after the unit has left the map. The
// killer may be null and is handed on as it is.
void append_collapse(act::order_list_t& orders, const unit::unit_t& unit, const unit::unit_t* killer, double delay)
{
    auto collapse = std::make_shared<act::dead_to_hide_like_t>();
    address_by_other(*collapse, unit, killer);
    collapse->target = static_cast<std::int32_t>(unit.serial);
    collapse->sub_id = unit.race();
    collapse->value = 1;
    collapse->delay = delay;
    orders.push_back(std::move(collapse));
}

// Each item the unit carried lies on the floor with its actor; the order list keeps the actor's
// hold until the collapse has played.
void drop_carried_items(act::order_list_t& orders, unit::unit_t& unit, system_t& system)
{
    // Hostile units of another type have no held items to take and drop nothing.
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit);
    if (enemy == nullptr)
        return;
    for (const item_t& item : enemy->take_held_items()) {
        // Id 0 marks an empty slot.
        if (item.id == 0)
            continue;
        unit::drop_item_at(unit, item, unit::kDropCarried,
                           [&](unit::unit_t&, const std::shared_ptr<unit::litem_t>& placed,
                               const std::shared_ptr<driver::has_push_t>& queue, std::shared_ptr<void>&& hold) {
                               // No item was placed, so there is no actor to attach and no order
                               // to append.
                               if (placed == nullptr)
                                   return;
                               // Has to come before the hold is moved into the discard order,
                               // because the move leaves it empty.
                               system.actors.attach_object_actor.call(queue, *placed, hold, kDropActorDelay);
                               auto discard = std::make_shared<act::discard_t>();
                               discard->unit = static_cast<std::int32_t>(unit.serial);
                               discard->objects.push_back(std::move(hold));
                               orders.push_back(std::move(discard));
                           });
    }
}

}  // namespace

void present_hostile_defeat(act::order_list_t& orders, unit::unit_t& boss, unit::unit_t* killer, double delay)
{
    // While a boss still lives the other units stay: with two bosses, only the defeat of the
    // second clears the floor.
    if (boss.owner == nullptr || living_boss_remains(*boss.owner))
        return;
    system_t& system = *boss.owner;
    for (const std::shared_ptr<unit::unit_t>& hostile : other_hostile_units(system, boss)) {
        system.remove_unit(hostile->serial);
        append_collapse(orders, *hostile, killer, delay);
        drop_carried_items(orders, *hostile, system);
    }
}

}  // namespace rothmel::battle::logic
