// The turn end's work on a unit's conditions, shared by the player, companions and enemies: the
// conditions its passives keep put back, one turn's advance presented, what the player's advance
// removed or counted shown, and the entries the companions lose with the player's conditions.
#pragma once
#include <cstdint>

#include "base/basic_string.h"
#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;

// `hold_back` keeps the conditions where they are (time stands still).
void turn_end_conditions(unit_t& unit, act::order_list_t& orders, unit_t* other, bool hold_back);

// A footer text under the object, about the unit and the other party when there is one.
void make_footer_order(act::order_list_t& orders, const unit_t& unit, unit_t* other, std::int32_t target,
                       const basic_string_t<char16_t>& text);

}  // namespace rothmel::battle::unit
