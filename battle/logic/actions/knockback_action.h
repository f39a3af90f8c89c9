// Kind 21, the knockback: after the targets, every hit target is blown away from the user, cell
// by cell; units it runs into are pushed along and both sides of each crash take damage.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/knockback_push.h"

namespace rothmel::battle::logic {

class knockback_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    void global_after_compute(target_list& targets, std::int32_t reach) override;

private:
    bool knockback_target(subject_ref_t subject, unit::unit_t& target, body_set_t& bodies);
    // Units the target's push moved along, nearest the target first: a pile-up and a crash each.
    void pile_up(subject_ref_t subject, unit::unit_t& target, push_records_t& records, std::int32_t facing,
                 body_set_t& bodies);
    void stop_against(subject_ref_t subject, unit::unit_t& target, const push_records_t& records,
                      std::int32_t facing, body_set_t& bodies);
    // The unit already crashed earlier in this order.
    bool in_a_crash(const unit::unit_t& unit) const;
};

// A valet's trial push: 1 when it would move some unit out of the player's basic attack while
// the player's sight matters, else 0.
std::int32_t knockback_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                               std::int32_t prior);

}  // namespace rothmel::battle::logic
