/*
 * Reads the change flags already in the target's snapshot and only ever raises the user's step
 * flag; without a system no boss check holds it back.
 */
#include "battle/logic/actions/step_request.h"

#include "battle/logic/turn/boss_fall.h"

namespace rothmel::battle::logic {

bool req_step_t::compute(subject_ref_t, unit::unit_snapshot_t& target)
{
    const bool robbed = target.items_changed || target.money_changed;
    if (robbed && (system == nullptr || !living_boss_remains(*system)))
        user->step_requested = true;
    return true;
}

}  // namespace rothmel::battle::logic
