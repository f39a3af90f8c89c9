// The curse family on the party's equipment and the hunger counter: kind 9 curses (or frees)
// everything a target wears, or frees one random cursed piece with a chance; kind 79 frees the
// user's own pieces before the targets; kind 83 empties the hunger counter.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class curse_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    bool curse_worn(subject_ref_t subject, unit::unit_snapshot_t& target);
    bool free_one(subject_ref_t subject, unit::unit_snapshot_t& target);
    void note_fixed_power_use(subject_ref_t subject);
};

class decurse_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class reset_hunger_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

std::int32_t curse_ai_test(unit::unit_t& actor, unit::unit_t& target, const info::skillinf_t& row, std::int32_t prior);

}  // namespace rothmel::battle::logic
