// Kind 8: raises or lowers a level by the row's amount for the target's class (ordinary
// non-hostile, hostile, boss). The player's side is never changed.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::logic {

class level_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    bool changeable(const unit::unit_t& unit) const;
    std::int32_t delta_for(const unit::unit_t& unit) const;
};

struct level_change_result {
    std::int32_t asked = 0;       // the delta asked for
    std::int32_t difference = 0;  // the levels actually moved
    bool done = false;
    std::int32_t old_level = 0;
    level_change_t change;
};

// Moves the unit's level by the delta (never below 1; the unit keeps its own cap) and heals it
// by whole points its HP ceiling grew.
level_change_result level_change(unit::unit_t& unit, std::int32_t delta);

}  // namespace rothmel::battle::logic
