// Who a top-level order is about. An order about one unit names it as its subject (flag bytes 0
// and 1); an order that also names the other party of the event lists both, the unit first, and
// has no subject (flag bytes 0 and 0); an order about nobody has neither.
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "battle/battle_ids.h"

namespace rothmel::battle {

namespace unit {
class object_t;
}

// An object's serial as the orders carry it.
std::int32_t order_id(serial_t serial);
std::int32_t order_id(const unit::object_t& object);

// The two flag bytes of the base, in order: chain, wait_units.
void set_order_flags(act::toppable_t& order, bool first, bool second);

void address_to_unit(act::toppable_t& order, serial_t unit);
void address_to_pair(act::toppable_t& order, serial_t unit, serial_t other);
void address_to_none(act::toppable_t& order);
// The pair form when the other party is given, else the unit alone.
void address_by_other(act::toppable_t& order, const unit::object_t& unit, const unit::object_t* other);

}  // namespace rothmel::battle
