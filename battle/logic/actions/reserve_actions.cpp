/*
 * Passes a reserve action's effect, system, user and order on to the reservation rules, once the
 * system and the user's unit are known to exist.
 */
#include "battle/logic/actions/reserve_actions.h"

#include "battle/support/reservations.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

bool reserve_before(std::int32_t kind, action_t& action)
{
    if (action.system == nullptr || action.user == nullptr || action.user->unit == nullptr)
        return false;
    // Effect and order are dereferenced without a test, so the action must have both set.
    return reserve_before_compute(kind, *action.effect, *action.system, *action.user->unit, *action.order);
}

}  // namespace rothmel::battle::logic
