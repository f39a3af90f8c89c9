/*
 * Writes subject, target list and both flags of a top-level order together, so an order can be
 * addressed again without keeping anything of its earlier form.
 */
#include "battle/support/order_addressing.h"

#include "battle/unit/object.h"

namespace rothmel::battle {

std::int32_t order_id(serial_t serial) { return static_cast<std::int32_t>(serial); }

std::int32_t order_id(const unit::object_t& object) { return order_id(object.serial); }

void set_order_flags(act::toppable_t& order, bool first, bool second)
{
    order.chain = first;
    order.wait_units = second;
}

void address_to_unit(act::toppable_t& order, serial_t unit)
{
    order.unit = order_id(unit);
    // An order that was a pair before would otherwise keep its two targets beside the new subject.
    order.targets.clear();
    set_order_flags(order, false, true);
}

void address_to_pair(act::toppable_t& order, serial_t unit, serial_t other)
{
    // For units 7 and 9 the order ends with subject 0 and targets 7, 9, in that order.
    order.unit = 0;
    order.targets = {order_id(unit), order_id(other)};
    set_order_flags(order, false, false);
}

void address_to_none(act::toppable_t& order)
{
    order.unit = 0;
    order.targets.clear();
    set_order_flags(order, false, false);
}

void address_by_other(act::toppable_t& order, const unit::object_t& unit, const unit::object_t* other)
{
    if (other != nullptr)
        address_to_pair(order, unit.serial, other->serial);
    else
        address_to_unit(order, unit.serial);
}

}  // namespace rothmel::battle
