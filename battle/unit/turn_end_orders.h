// Small pieces every turn-end emitter shares: an order addressed to the unit (and the other party
// of the event when there is one) and appended, a unit's speech as voice requests, a log line
// about the unit, and the saturating sums the turn ends count HP and money with.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/unit/unit.h"
#include "presentation/interface/speak.h"

namespace rothmel::battle::unit {

// The pair form when the other party is given, else the unit alone; then appended. The order
// comes shared already (`std::make_shared`): one allocation where owning then sharing took two.
template <class Order>
Order& append_about(act::order_list_t& orders, std::shared_ptr<Order> order, const unit_t& unit, const unit_t* other)
{
    address_by_other(*order, unit, other);
    Order& appended = *order;
    orders.push_back(std::move(order));
    return appended;
}

// The unit's speech lines for the occasion, as the presentation's voice requests.
std::vector<Interface::voice_request_t> speech_voices(unit_t& unit, std::int32_t occasion);

// A line about the unit alone, or about the unit and the other party, shown after the wait.
void append_unit_line(act::order_list_t& orders, const unit_t& unit, const unit_t* other, const log_text_t& text,
                      double wait);

// value + delta, held inside the 32-bit range.
std::int32_t saturating_add(std::int32_t value, std::int64_t delta);

}  // namespace rothmel::battle::unit
