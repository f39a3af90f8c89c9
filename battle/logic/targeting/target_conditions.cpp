/*
 * Passes a condition change for a skill's target on to unit::apply_condition, setting the entry's
 * mark first, so the mark does not depend on what the call achieves.
 */
#include "battle/logic/targeting/target_conditions.h"

#include "battle/unit/condition_bindings.h"

namespace rothmel::battle::logic {

void apply_condition_to_target(act::action_t& action, skill_target_entry& entry, const unit::condition_ids_t& before,
                               const unit::condition_ids_t& after, const unit::silent_ids_t& silent,
                               std::int32_t default_timing)
{
    if (!entry.unit)
        return;
    entry.changed = 1;
    unit::apply_condition(action, *entry.unit, before, after, silent, 0, default_timing);
}

}  // namespace rothmel::battle::logic
