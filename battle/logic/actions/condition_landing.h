// Whether a condition can go on a target and whether it takes hold against the target's
// resistances; the answers a condition-adding action remembers per target for the skill use.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/actions/action.h"
#include "battle/support/seed_roles.h"

namespace rothmel::battle::logic {

// The condition word of the target's side: the first for side index 0, the second otherwise.
seed_role_t condition_seed_of(const unit::unit_t& target);
// Whether the unit carries entries of the condition.
bool carries_condition(unit::unit_t& unit, std::int32_t id);
// The unit's table row makes it an object, which no condition reaches.
bool is_object_unit(const unit::unit_t& unit);

// A resistance entry (passive 3) names the condition, or every harmful one.
bool resistance_applies(const info::passiveinf_t& row, const info::conditioninf_t& condition);
// The factors of the user's distinct passive-100 entries for the condition (or for every one),
// leaving out factors of 0.
std::vector<double> breaker_factors(unit::unit_t& user, const info::conditioninf_t& condition);

// 0 the target does not turn the condition back, 1 it does; remembered per target.
std::int32_t resist_test(action_t& action, unit::unit_snapshot_t& target);
// False for a missing record, a fallen target and the targets the record or a hug shuts out.
bool condition_applicable(action_t& action, unit::unit_snapshot_t& target, const info::conditioninf_t* condition);
// `direct` asks the action's chance alone; otherwise the target's resistances (which the
// user's passive 100 weakens) roll after the chance.
bool condition_lands(base_add_condition_t& action, unit::unit_snapshot_t& target,
                     const info::conditioninf_t& condition, bool direct);
// Applicable, then landed, the landing rolled once per target and remembered in `hit_memo`.
bool condition_hit(base_add_condition_t& action, hit_memo_t& hit_memo, unit::unit_snapshot_t& target,
                   const info::conditioninf_t& condition, bool direct);

}  // namespace rothmel::battle::logic
