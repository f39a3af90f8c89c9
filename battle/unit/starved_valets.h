// Companions that need DP leave the battle once the party's DP has run out: a hold they are part
// of lets its entries go first, then each departs as at the end of its doom.
#pragma once
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_system.h"

namespace rothmel::battle::unit {

class unit_t;

// In list order; `other` is the other party of the event (it may be null).
void handle_starved_valets(const std::vector<unit_ptr>& starved, act::order_list_t& orders, unit_t* other);

}  // namespace rothmel::battle::unit
