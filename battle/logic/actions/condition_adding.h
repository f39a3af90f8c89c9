// A condition-adding action's work on one target: the condition goes on, the skill use's marks
// on the target and the user are kept, and the log lines and the condition display are recorded
// in the action's order.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/condition_log.h"

namespace rothmel::battle::logic {

struct condition_added_t {
    bool done = false;
    bool added = false;
};

// Tells the order the condition's change on the target: the new carrier of the turning condition
// faces a drawn direction (which the subject takes along), the condition's line, the refreshed
// display and the unit's condition changes since `before`.
void present_condition_change(act::action_t& order, std::optional<subject_ref_t> subject,
                              unit::unit_snapshot_t& target, const info::conditioninf_t& condition,
                              const std::vector<std::int32_t>& before, bool force);

// Queues the refresh of the target's condition display and clears its mark.
void show_unit_conditions(act::action_t& order, unit::unit_snapshot_t& target);

// Puts the condition on the target for the action's user; a subject left out as above. `first_line` is logged in any case,
// `second_line` only when the condition went on; both are moved out when logged.
condition_added_t add_condition_to_target(action_t& action, std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target,
                                          const info::conditioninf_t& condition, std::int32_t level,
                                          std::int32_t duration, std::int32_t bonus, bool force,
                                          condition_line_t& first_line, condition_line_t& second_line);
// The subject's skill had no effect on the target: the line naming the effect row's skill, or
// the target alone when the skill has no name; logged only while the target is on screen.
void log_no_effect(action_t& action, unit::unit_snapshot_t& target);
// Level 0 and no lines; true when the condition went on. A subject left out (the order's user
// record stands for it) takes no facing.
bool add_condition_plain(action_t& action, std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target,
                         const info::conditioninf_t& condition, std::int32_t duration, std::int32_t bonus, bool force);

}  // namespace rothmel::battle::logic
