// Effect kind 4: puts the row's condition on every target it hits. A target that turns the
// condition back makes the user suffer the reflected conditions instead.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/condition_log.h"

namespace rothmel::battle::logic {

class condition_t : public base_add_condition_t, public has_is_hit_t {
public:
    using base_add_condition_t::base_add_condition_t;

    bool is_hit(unit::unit_snapshot_t& target) override;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    // The row's chance for an adjacent or a distant target, raised by the user's passive 100.
    std::int32_t test_chance(unit::unit_snapshot_t& target, const info::conditioninf_t& condition) override;
    // The same computation on a target that has no subject record: the order's user record stands
    // for it (a counter-attack puts its conditions on the unit that struck).
    bool compute_for_user_record(unit::unit_snapshot_t& target);

private:
    bool put_on(std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target);
    const info::conditioninf_t* row_condition() const;
    // The records put on the user instead when the target turns the row's condition back.
    std::vector<const info::conditioninf_t*> reflection_list(unit::unit_snapshot_t& target);
    bool adjacent_to_user(const unit::unit_snapshot_t& target) const;
    // Puts the records on the receiver; `reflected_from` names the target that turned them back.
    bool apply_list(std::optional<subject_ref_t> subject, unit::unit_snapshot_t& receiver,
                    unit::unit_snapshot_t& other, const std::vector<const info::conditioninf_t*>& records,
                    bool reflected);
    // The line naming where the condition came from, when the use has a source and the row a
    // message.
    condition_line_t source_line_for(const unit::unit_snapshot_t& receiver) const;
    std::int32_t duration_for(const unit::unit_snapshot_t& receiver, const info::conditioninf_t& condition);
    std::int32_t duration_bonus(unit::unit_t& receiver) const;
};

}  // namespace rothmel::battle::logic
