// How the skill execution drives a use's actions: it makes them from the effect list (with the
// actions of fixed rows appended), then runs the before pass, the per-target pass with its hit
// decision, and the after pass, keeping the order's outcome and each target's hit state.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// One use's actions. The fixed rows live here, ahead of the actions that point into them, so
// that they outlive those actions.
struct action_list_t {
    std::vector<std::unique_ptr<info::skillinf_t>> fixed_rows;
    std::vector<std::unique_ptr<action_t>> actions;
    const info::skillinf_t* modifier = nullptr;
    bool attack_made = false;
    // Some attack row had the attack class bit the use selects.
    bool attack_class_set = false;
};

// The skill execution's part in the per-target pass; an unset member does nothing.
struct target_pass_hooks_t {
    // True keeps the target from the actions: it ends not affected.
    std::function<bool(unit::unit_snapshot_t& target)> excluded;
    // Turns the target to face the user; returns the direction it turned to.
    std::function<std::int32_t(unit::unit_snapshot_t& target)> face_user;
    // The execution's own work on the target once the actions are through with it; `applied`
    // tells that some action's effect took on it.
    std::function<void(subject_ref_t subject, unit::unit_snapshot_t& target, bool applied)> after_target;
    // The execution's own work once every target is through, before the after pass; it may
    // append targets, which the after pass then sees.
    std::function<void()> before_after_pass;
};

// The modifier (a kind-1 first row), one action per row that makes one, then the fixed-row
// actions whose conditions hold. `common`'s effect and modifier are ignored.
action_list_t make_actions(const action_args_t& common, const std::vector<const info::skillinf_t*>& effect_list,
                           const target_list& targets);

// Sets the outcome to 0, then runs the before hooks in list order.
void run_before_pass(action_list_t& list, act::action_t& order, target_list& targets);
// Every target through the hit decision and the effects; returns the reach (2 when a target
// passed the exclusion, else 1).
std::int32_t run_target_pass(action_list_t& list, act::action_t& order, const unit::skill_use_t& skill_use,
                             target_list& targets, const target_pass_hooks_t& hooks);
void run_after_pass(action_list_t& list, target_list& targets, std::int32_t reach);

// The three passes in turn; returns the reach.
std::int32_t run_action_passes(action_list_t& list, act::action_t& order, const unit::skill_use_t& skill_use,
                               target_list& targets, const target_pass_hooks_t& hooks);

}  // namespace rothmel::battle::logic
