// Kind 38: a use that robbed a target of items or money asks for one more step of its user (a
// thief gets away), unless a boss still lives.
#pragma once

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class req_step_t : public action_t {
public:
    using action_t::action_t;
    // True for every target, hit or not.
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

}  // namespace rothmel::battle::logic
