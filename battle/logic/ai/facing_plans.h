// The second half of an NPC's skill evaluation: for the picked skill, the facings from which it
// reaches something (one plan each), kept when the skill's weighed effect rows find them worth a
// use, narrowed by the kinds of targets the unit's side prefers and by the number of units
// reached, and the target the use aims at.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/ai/evaluation_state.h"
#include "battle/logic/turn/execute_skill.h"

namespace rothmel::battle::logic {

struct direction_plan_t {
    std::int32_t direction = -1;
    std::int32_t value = 0;
    unit_list_t units;
    // The target a selector chose for the plan, if any.
    std::shared_ptr<unit::unit_t> target;
};

struct facing_choice_t {
    // -1: nothing to reach, the candidate is dropped.
    std::int32_t facing = -1;
    std::shared_ptr<unit::unit_t> target;
    // The unit's passive 116 (resp. 130) names the skill: the use applies that rule to its targets.
    bool required_kinds_rule = false;
    bool any_kind_rule = false;
};

facing_choice_t choose_facing(evaluation_state_t& state, const info::skillinf_t& row);

// One of several reached units: units of another family first (the family of a unit number is
// the number, less 200 above 299, divided by 10), then the nearest or a draw on the controller's
// pick engine.
std::shared_ptr<unit::unit_t> pick_plan_target(evaluation_state_t& state, const unit_list_t& units);

// The unit held by, or holding, this one.
std::shared_ptr<unit::unit_t> linked_partner(const unit::unit_t& unit);

}  // namespace rothmel::battle::logic
