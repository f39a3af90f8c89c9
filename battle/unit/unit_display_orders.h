// Unit changes outside a condition change, presented the same way: a change of the unit's
// detection marker mask, floor objects whose actors are removed, and a refresh of the condition
// display every actor carries. The order-list emitters name the unit and the other party of the
// event together while the slot holds one (flag bytes 0 and 0), else the unit alone (0 and 1).
#pragma once
#include <cstdint>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle::unit {

class object_t;
class unit_t;

// A log line naming the kinds newly detected (none: no line), then the marker value to show.
void emit_marker_mask_orders(act::order_list_t& orders, unit_t& unit, std::uint32_t new_mask, std::uint32_t old_mask,
                             std::int32_t shown_mask, unit_t* const* other_slot);
// The marker value to show, with the floor's radar option.
void emit_marker_value_order(act::order_list_t& orders, unit_t& unit, std::int32_t shown_mask,
                             unit_t* const* other_slot);
// For each object in turn (null entries skipped): its actor's removal, then the line naming it.
void emit_removed_objects_orders(act::order_list_t& orders, unit_t& unit, const std::vector<object_t*>& objects,
                                 unit_t* const* other_slot);
// The unit's condition icons and auras as they stand.
void emit_condition_display(act::order_list_t& orders, unit_t& unit, unit_t* const* other_slot);
// The same as a suborder of the action; mode 2 shows it at the action's end.
void push_condition_display_so(act::action_t& action, unit_t& unit, std::int32_t mode);

}  // namespace rothmel::battle::unit
