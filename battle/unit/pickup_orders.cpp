/*
 * Turns the result of a pick-up into orders for the presentation, and finds the direction from
 * which a skill reaches its target. The rules themselves come from the battle's hooks: one
 * performs the pick-up and returns the items taken and left, others answer whether the unit may
 * act, whether the skill is unsealed and whether it reaches. Both entry points need a unit that
 * belongs to a battle and otherwise report false or an unusable skill.
 */
#include "battle/unit/pickup_orders.h"

#include <memory>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/battle_system.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kItemTakenText = 9;
constexpr std::int32_t kItemLeftText = 109;
constexpr std::int32_t kDirections = 8;
// Turns tried after the unit's own direction, nearest first; straight behind is never tried.
constexpr std::int32_t kTurns[] = {1, -1, 2, -2, 3, -3};

// About the unit with flag bytes 0 and 0.
template <class Order>
void append_for_unit(act::order_list_t& orders, const unit_t& unit, std::shared_ptr<Order> order)
{
    address_to_unit(*order, unit.serial);
    set_order_flags(*order, false, false);
    orders.push_back(std::move(order));
}

void append_item_line(act::order_list_t& orders, const unit_t& unit, std::int32_t text, const litem_t& item)
{
    bttext_message_t message = bttext_plain_text(text, 0);
    bttext_put_object_name(message, item);
    std::unique_ptr<act::log_t> line = log_order_unit(unit.serial, shared_text(message.text));
    append_for_unit(orders, unit, unique_to_shared(line));
}

// Four orders in a fixed sequence: the pop-up, the removal of the item's actor, the sound and the
// log line. The pop-up is addressed to no unit and carries the cell instead; the others are
// addressed to the unit that picked the item up.
void append_taken_item(act::order_list_t& orders, const unit_t& unit, const litem_t& item)
{
    auto pop = std::make_shared<act::pop_item_t>();
    address_to_none(*pop);
    pop->item = item.item.id;
    pop->cell_x = unit.position().x;
    pop->cell_z = unit.position().z;
    pop->twice = true;
    orders.push_back(std::move(pop));

    auto removal = std::make_shared<act::del_unit_actor_t>();
    // The target is the item's actor, although the order is addressed to the unit.
    removal->target = order_id(item);
    removal->fade = 0.0;
    append_for_unit(orders, unit, std::move(removal));

    auto sound = std::make_shared<act::se_speak_t>();
    sound->target = order_id(unit);
    sound->sound = kPickupSound;
    append_for_unit(orders, unit, std::move(sound));

    append_item_line(orders, unit, kItemTakenText, item);
}

// Both conditions are needed: the skill carries the flag and the target is the very same object as
// the user. Reach is then not asked for.
bool self_targeted(const unit_t& unit, const unit_t& target, const info::skillinf_t& skill)
{
    return (skill.flags_84 & 0x10) != 0 && &unit == &target;
}

}  // namespace

bool emit_pickup_orders(act::order_list_t& orders, unit_t& unit)
{
    if (unit.owner == nullptr)
        return false;
    const pickup_result_t result = unit.owner->hooks.pick_up_items.call_or(pickup_result_t{}, unit);
    // The result's shared pointers keep the items alive while their orders are built; empty
    // entries are skipped.
    for (const std::shared_ptr<litem_t>& item : result.taken)
        if (item)
            append_taken_item(orders, unit, *item);
    for (const std::shared_ptr<litem_t>& item : result.left)
        if (item)
            append_item_line(orders, unit, kItemLeftText, *item);
    return result.flag;
}

// Tries the unit's own direction first, then the turns in kTurns, and returns the first that
// reaches. Every refusal returns a null skill with the unit's present direction, so the direction
// is valid in either case.
skill_facing_t choose_skill_facing(unit_t& unit, unit_t& target, const info::skillinf_t* skill, bool forced)
{
    const skill_facing_t unusable{nullptr, unit.dir};
    // These conditions hold for a forced skill too; forcing skips only the checks for acting and
    // sealing below.
    if (unit.stored_hp() < 1.0 || target.stored_hp() < 1.0 || skill == nullptr || unit.owner == nullptr)
        return unusable;
    system_hooks_t& hooks = unit.owner->hooks;
    if (!forced && (hooks.cannot_act.call_or(false, unit) || !hooks.skill_unsealed.call_or(true, unit, *skill)))
        return unusable;
    if (self_targeted(unit, target, *skill) || hooks.skill_reaches_target.call_or(false, unit, target, *skill, unit.dir))
        return {skill, unit.dir};
    // A blind unit may use the skill only in the direction it already faces.
    if (unit.sight().blind)
        return unusable;
    for (const std::int32_t turn : kTurns) {
        // The second modulo brings negative sums back into 0 to 7. Facing 6, the unit tries 7, 5,
        // 0, 4, 1 and 3; facing 0, the turn of -1 gives 7.
        const std::int32_t direction = ((unit.dir + turn) % kDirections + kDirections) % kDirections;
        if (hooks.skill_reaches_target.call_or(false, unit, target, *skill, direction))
            return {skill, direction};
    }
    return unusable;
}

}  // namespace rothmel::battle::unit
