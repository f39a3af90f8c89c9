/*
 * Fills in suborders and places them in an action's list, and builds top-level orders that are
 * returned to the caller instead. The push functions hand back a reference or pointer to the
 * placed order, which the list owns, so it may be adjusted only while it stays there. The makers
 * set the address first and then the order's own fields. Log lines about units are built by the
 * log entry makers and turned into shared orders here.
 */
#include "battle/support/order_emission.h"

#include <utility>

#include "battle/support/order_addressing.h"
#include "battle/unit/unit.h"

namespace rothmel::battle {

std::unique_ptr<act::show_log_t<0>> make_show_log_0(log_text_t& text)
{
    // There is no message data to attach; the named empty pointer is there because make_show_log
    // takes it by reference.
    std::weak_ptr<void> no_message;
    return make_show_log<0>(text, no_message);
}

act::show_log_t<0>& push_show_log_order(act::action_t& action, log_text_t& text)
{
    return append_suborder(action, make_show_log_0(text));
}

act::erase_actors_t& push_erase_actors_order(act::action_t& action, std::vector<std::int32_t>&& units)
{
    return append_suborder(action, std::make_unique<act::erase_actors_t>(std::move(units), nullptr, false, 0));
}

act::erase_actors_t& push_erase_actor_order(act::action_t& action, serial_t unit, std::shared_ptr<const void> held,
                                            bool late, std::int32_t burst)
{
    // The one-unit form wraps the serial in a list, since the suborder takes a list of units.
    std::vector<std::int32_t> units{static_cast<std::int32_t>(unit)};
    return append_suborder(action,
                           std::make_unique<act::erase_actors_t>(std::move(units), std::move(held), late, burst));
}

act::shows_so<3>& push_shows_so_order(act::action_t& action, std::vector<act::show_entry_t>&& entries,
                                      bool at_once, bool back_at_once, std::int32_t layer)
{
    return append_suborder(action,
                           std::make_unique<act::shows_so<3>>(std::move(entries), at_once, back_at_once, layer));
}

act::shake_so& push_shake_order(act::action_t& action, double amplitude, double duration, bool late, double lead)
{
    auto order = std::make_unique<act::shake_so>();
    order->amplitude = amplitude;
    order->duration = duration;
    // The order stores the choice as a number, 1 for late and 0 otherwise.
    order->late = late ? 1 : 0;
    order->lead = lead;
    return append_suborder(action, std::move(order));
}

act::show_hp_t& push_show_hp_order(act::action_t& action, const unit::unit_t& unit, double hp, double max_hp,
                                   std::int32_t footer_flag, bool at_start)
{
    // Only the side and the serial come from the unit. The hit points are the caller's figures, so
    // they may differ from what the unit holds at this moment.
    auto order = std::make_unique<act::show_hp_t>();
    order->panels = static_cast<std::uint8_t>(unit::friendly_byte(unit.sides));
    order->shown_unit = static_cast<std::int32_t>(unit.serial);
    order->hp = hp;
    order->max_hp = max_hp;
    order->footer_flag = footer_flag;
    order->at_start = at_start;
    return append_suborder(action, std::move(order));
}

act::suborder_t* push_effect_order(act::action_t& action, std::unique_ptr<act::suborder_t> order)
{
    // append_suborder dereferences its order before storing it, so a null one has to be turned
    // away here.
    if (!order)
        return nullptr;
    return &append_suborder(action, std::move(order));
}

act::suborder_t* push_order_front(act::action_t& action, std::unique_ptr<act::suborder_t> order)
{
    if (!order)
        return nullptr;
    // The address is taken before the move, because the unique pointer is empty after the insert.
    act::suborder_t* placed = order.get();
    action.suborders.insert(action.suborders.begin(), std::move(order));
    return placed;
}

std::unique_ptr<act::log_t> make_log_order(const log_text_t& text)
{
    auto order = make_log_order_single(text);
    // The single form has just set wait_units; addressing the line to nobody clears it again,
    // leaving both flags false.
    address_to_none(*order);
    return order;
}

std::shared_ptr<act::log_t> make_unit_log_shared_value(const unit::object_t& unit, const unit::object_t* other,
                                                       const log_text_t& text, double wait)
{
    std::unique_ptr<act::log_t> line;
    // The two branches differ in more than the list: alone, the unit is the subject and wait_units
    // is set; as a pair, both serials go into the targets and both flags are false.
    if (other == nullptr) {
        line = log_order_unit_waiting(unit.serial, text, wait);
    } else {
        std::vector<std::int32_t> pair{static_cast<std::int32_t>(unit.serial), static_cast<std::int32_t>(other->serial)};
        line = log_order_group_waiting(pair, text, wait);
    }
    // The shared pointer takes the order over from line, which is empty afterwards.
    return unique_to_shared(line);
}

std::shared_ptr<act::log_t> make_unit_log_shared(const unit::object_t& unit, const unit::object_t* other,
                                                 const log_text_t& text)
{
    return make_unit_log_shared_value(unit, other, text, 0.0);
}

std::unique_ptr<act::del_unit_actor_t> make_del_unit_actor(serial_t unit)
{
    auto order = std::make_unique<act::del_unit_actor_t>();
    address_to_unit(*order, unit);
    // The serial is written twice, as the order's subject and as the actor it acts on; the two
    // should stay equal.
    order->target = static_cast<std::int32_t>(unit);
    return order;
}

std::unique_ptr<act::discard_t> make_discard(serial_t unit, std::shared_ptr<const void> discarded)
{
    auto order = std::make_unique<act::discard_t>();
    address_to_unit(*order, unit);
    // The order takes a share in the discarded object, so the object lives at least as long as the
    // order does.
    order->objects.push_back(std::move(discarded));
    return order;
}

std::unique_ptr<act::singly_od> make_singly_od(serial_t unit, std::int32_t effect, std::int32_t value,
                                               const stratum::both_edge_t& cells, double delay)
{
    auto order = std::make_unique<act::singly_od>();
    address_to_unit(*order, unit);
    order->id = effect;
    order->cells = cells;
    // The value goes into actor_unit, while the subject set above remains the unit; the two may
    // differ.
    order->actor_unit = value;
    order->cells2 = cells;
    order->delay = delay;
    return order;
}

std::unique_ptr<act::actor_condition_t> make_actor_condition(serial_t unit, std::vector<std::int32_t>&& icons,
                                                             std::vector<Interface::condition_aura_entry_t>&& extra)
{
    auto order = std::make_unique<act::actor_condition_t>();
    address_to_unit(*order, unit);
    order->target = static_cast<std::int32_t>(unit);
    // Both lists are moved in, so a caller must not count on their contents afterwards.
    order->icons = std::move(icons);
    order->extra = std::move(extra);
    return order;
}

std::unique_ptr<act::discard_object_t<2>> make_discard_object_1(std::shared_ptr<const void>&& held)
{
    // The number in the function's name is one below the template argument: make_discard_object_1
    // gives slot 2, and make_discard_object_2 gives slot 3.
    return std::make_unique<act::discard_object_t<2>>(std::move(held));
}

std::unique_ptr<act::discard_object_t<3>> make_discard_object_2(std::shared_ptr<const void>&& held)
{
    return std::make_unique<act::discard_object_t<3>>(std::move(held));
}

}  // namespace rothmel::battle
