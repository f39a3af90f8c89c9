// Kinds 12, 75 and 71: companions a skill brings in. The summon calls the companion chosen with
// the use in place of the present ones; the fixed summon calls a kind of its row (or one drawn
// from the skill's deliverable list) in place of the present ones, or recalls the summoned ones
// when such are there; the random summon adds collected companions not on the floor yet. Each
// works before the targets and leaves the targets to the companions it brought in.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::logic {

class summon_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class s_summon_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    std::int32_t chosen_kind();
    level_record_t summon_level_record();
};

class r_summon_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

// A companion that a fixed summon recalls: standing, and summoned by kind or carrying passive 134.
bool recallable_valet(unit::unit_t& valet);

}  // namespace rothmel::battle::logic
