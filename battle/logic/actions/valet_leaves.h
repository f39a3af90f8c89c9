// Units leaving the battle alive: companions a summon sends away inside a skill use, and a
// companion or an enemy whose state makes it leave between uses. Each is taken out of the
// battle's units at once through the battle system; its actor goes when the queued orders play.
#pragma once
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Sends the companions away inside the running use: each gets a hit record (a record already
// marked not affected leaves its companion where it is), lets go of a hold, is marked as taken
// back and leaves with line 233 unless `quiet`. Null entries are passed over.
void dismiss_valets(system_t& system, act::action_t& order, const std::vector<std::shared_ptr<unit::unit_t>>& valets,
                    bool quiet);

// A companion leaving (line 233) and an enemy leaving (line 234, settled by the death processing);
// `other` is the other party of the event. Both answer true.
bool valet_leaves(act::order_list_t& orders, unit::unit_t& unit, unit::unit_t* other);
bool enemy_leaves(act::order_list_t& orders, unit::unit_t& unit, unit::unit_t* other);
// Each unit of the list lets go of a hold and leaves as a companion.
void release_units(act::order_list_t& orders, const std::vector<std::shared_ptr<unit::unit_t>>& units,
                   unit::unit_t* other);

}  // namespace rothmel::battle::logic
