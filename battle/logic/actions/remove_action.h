// Kind 19, the remove: before the targets, floor objects of the chosen kinds are cleared off the
// floor (never those sharing a zone trap's cell, unless the user stands on a zone trap itself);
// hit foes may vanish from view.
#pragma once
#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class remove_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

}  // namespace rothmel::battle::logic
