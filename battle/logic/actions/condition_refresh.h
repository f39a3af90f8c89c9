// Effect kinds 5 and 6: curing conditions and refreshing the condition display. A cure names
// one condition or every curable one; a row that names a side cures its units in the after
// pass, also those outside the target list, which then join it.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class refresh_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;

    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    void global_after_compute(target_list& targets, std::int32_t reach) override;

private:
    // Takes the row's condition (or every curable one) off the target and queues the change.
    void cure(unit::unit_snapshot_t& target, bool show);
    // Whether a side-wide cure reaches the unit.
    bool side_cure_reaches(unit::unit_t& unit) const;
};

class balloon_t : public action_t {
public:
    using action_t::action_t;

    // Refreshes the target's display, also of a missed target, and the user's when the row asks.
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

}  // namespace rothmel::battle::logic
