// Kind 36: appraisal names the party's unknown items: all of them in the whole mode, or one random
// record (and every record of its kind) with a chance in the single mode. The kinds it names go
// into the use's known items, which the skill execution announces.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class appraise_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    bool appraise_all(subject_ref_t subject, unit::unit_snapshot_t& target);
    bool appraise_one(subject_ref_t subject, unit::unit_snapshot_t& target);
    void note_known(std::int32_t kind);
};

}  // namespace rothmel::battle::logic
