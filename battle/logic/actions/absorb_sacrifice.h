// Kind 42 heals the user by an amount taken from each target and reports the whole once after the
// targets; kind 34 brings a target down to just above 1 HP. Also the skill execution's question
// whether a living unit of the second hostile class is left.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class absorb_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    void global_after_compute(target_list& targets, std::int32_t reach) override;

    double absorbed = 0.0;

private:
    // What the target gives, before the floor of 1; not positive when it gives nothing.
    double amount_from(const unit::unit_snapshot_t& target) const;
};

class sacrifice_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

bool any_live_second_class_hostile(const system_t& system);

}  // namespace rothmel::battle::logic
