// Effect kinds 47 and 61: conditions given to a target outright. The greed row puts the first of
// up to three conditions (in a drawn order) that goes on a target with passive 78; the copy row
// gives the target the user's conditions that may pass to a unit of its side.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class greed_t : public base_add_condition_t {
public:
    using base_add_condition_t::base_add_condition_t;

    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

class copy_conditions_t : public action_t {
public:
    using action_t::action_t;

    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

struct copied_conditions_t {
    bool changed = false;
    std::vector<std::int32_t> ids;
};

// Gives the target the source's conditions whose records allow a copy to a unit of the same side
// (`same_side`) or of the other side (`other_side`), with the source's remaining turns; a copied
// condition replaces the target's own entries of it.
copied_conditions_t copy_conditions_from(unit::unit_t& target, unit::unit_t& source, bool same_side, bool other_side);

}  // namespace rothmel::battle::logic
