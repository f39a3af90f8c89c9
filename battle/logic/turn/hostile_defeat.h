// A boss's defeat at a turn's end, shown after its death animation: once no boss lives any more,
// every other hostile unit on the floor collapses at once and drops what it carries.
#pragma once
#include "battle/act/order.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// `killer` may be null; `delay` is the one the boss's death animation was given. The collapsing
// units leave the unit map here; the boss itself is left to its own death.
void present_hostile_defeat(act::order_list_t& orders, unit::unit_t& boss, unit::unit_t* killer, double delay);

}  // namespace rothmel::battle::logic
