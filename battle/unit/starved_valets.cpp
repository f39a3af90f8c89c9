/*
 * Walks the starved companions and records the orders of their departure.
 */
#include "battle/unit/starved_valets.h"

#include "battle/unit/doom_deaths.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

void handle_starved_valets(const std::vector<unit_ptr>& starved, act::order_list_t& orders, unit_t* other)
{
    for (const unit_ptr& valet : starved) {
        if (!valet)
            continue;
        // The release comes before the death so that its orders precede the departure. `other` is
        // this function's own copy, shared by the whole loop.
        if (in_hold(*valet))
            release_chain_condition(orders, &other, *valet);
        doom_death(orders, *valet);
    }
}

}  // namespace rothmel::battle::unit
