/*
 * Turns changes of a unit into display orders at the end of the caller's list. The list emitters
 * look through the slot for the other party, address a new order with it, fill the order in and
 * move it into the list. The mask emitter finishes through the value emitter, so both send the
 * same marker order. The suborder form uses neither list nor slot and hands its object to the
 * action.
 */
#include "battle/unit/unit_display_orders.h"

#include <memory>
#include <utility>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/text/battle_message.h"
#include "battle/text/detected_kinds.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::unit {
namespace {

constexpr std::int32_t kDetectedLine = 289;
constexpr std::int32_t kRemovedLine = 21;
constexpr std::uint8_t kRadarFollowsMarkers = 0x01;

// Either the slot or the unit in it may be null; both mean that there is no other party.
unit_t* other_of(unit_t* const* slot) { return slot != nullptr ? *slot : nullptr; }

log_text_t finished(const bttext_message_t& message) { return log_text_t(std::u16string_view(message.text)); }

template <class Order>
void append(act::order_list_t& orders, std::unique_ptr<Order> order)
{
    orders.push_back(unique_to_shared(order));
}

// The removed object's name: floor objects by their record's kind, a unit by its side.
bttext_message_t removed_line(const object_t& object)
{
    bttext_message_t line = bttext_plain_text(kRemovedLine, 0);
    // An object that is neither a floor object nor a unit gets the line without a name put in.
    if (const auto* lower = dynamic_cast<const lower_t*>(&object))
        return bttext_put_object_name(line, *lower);
    if (const auto* other = dynamic_cast<const unit_t*>(&object))
        return bttext_put_unit_of(line, *other);
    return line;
}

}  // namespace

void emit_marker_mask_orders(act::order_list_t& orders, unit_t& unit, std::uint32_t new_mask, std::uint32_t old_mask,
                             std::int32_t shown_mask, unit_t* const* other_slot)
{
    unit_t* const other = other_of(other_slot);
    // Only bits that are new count: mask 0b0110 after 0b0011 leaves 0b0100. Bits that went away
    // produce no text.
    const std::u16string kinds = detected_kinds_text(new_mask & ~old_mask);
    if (!kinds.empty()) {
        bttext_message_t line = bttext_plain_text(kDetectedLine, 0);
        bttext_replace_tag(line, bttext_tag_str, kinds, nullptr);
        orders.push_back(make_unit_log_shared(unit, other, finished(line)));
    }
    // Sent even when no kind is new, since the shown value can change without a log line.
    emit_marker_value_order(orders, unit, shown_mask, other_slot);
}

void emit_marker_value_order(act::order_list_t& orders, unit_t& unit, std::int32_t shown_mask,
                             unit_t* const* other_slot)
{
    auto marker = std::make_unique<act::upd_marker_t>();
    address_by_other(*marker, unit, other_of(other_slot));
    marker->reset = true;
    marker->marker_value = shown_mask;
    marker->radar_flag = (floor_option_byte(dungeon_instance().get()) & kRadarFollowsMarkers) != 0;
    append(orders, std::move(marker));
}

void emit_removed_objects_orders(act::order_list_t& orders, unit_t& unit, const std::vector<object_t*>& objects,
                                 unit_t* const* other_slot)
{
    unit_t* const other = other_of(other_slot);
    for (object_t* object : objects) {
        if (object == nullptr)
            continue;
        auto removal = std::make_unique<act::del_unit_actor_t>();
        address_by_other(*removal, unit, other);
        // The target is the removed object, while the addressing above names the unit and the
        // other party.
        removal->target = static_cast<std::int32_t>(object->serial);
        append(orders, std::move(removal));
        const log_text_t text = finished(removed_line(*object));
        // With another party the line goes to a group of two serials, the unit's and the other's;
        // without one it goes to the unit alone.
        if (other != nullptr) {
            std::vector<std::int32_t> pair{static_cast<std::int32_t>(unit.serial), static_cast<std::int32_t>(other->serial)};
            append(orders, make_group_log_order(pair, text));
        } else {
            append(orders, log_order_unit(unit.serial, text));
        }
    }
}

void emit_condition_display(act::order_list_t& orders, unit_t& unit, unit_t* const* other_slot)
{
    auto display = std::make_unique<act::actor_condition_t>();
    address_by_other(*display, unit, other_of(other_slot));
    display->target = static_cast<std::int32_t>(unit.serial);
    // Icons and auras are read here, not when the order is shown, so a change of conditions has to
    // be made before this call to appear in it.
    display->icons = condition_icons_of(unit);
    display->extra = condition_auras_of(unit);
    append(orders, std::move(display));
}

void push_condition_display_so(act::action_t& action, unit_t& unit, std::int32_t mode)
{
    // Any mode other than 2 passes false for the flag after the serial.
    action.suborders.push_back(std::make_unique<act::actor_condition_so>(
        static_cast<std::int32_t>(unit.serial), mode == 2, false, condition_icons_of(unit), condition_auras_of(unit)));
}

}  // namespace rothmel::battle::unit
