// Kind 22, the combine: a hit foe is joined by a partner of the row's kind, which either steps up
// beside it (gather) or merges with it into one new unit (the members leave through the battle's
// erase operation).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class combine_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

private:
    struct gathered_t {
        std::int32_t direction = 0;
        stratum::horizontal_t cell;
    };
    // Each partner steps up beside the target; partners without a free cell stay.
    std::vector<std::optional<gathered_t>> gather(unit::unit_t& target,
                                                  const std::vector<std::shared_ptr<unit::unit_t>>& partners);
    // One new unit of the merged kind in the target's place, with the group's HP and conditions;
    // null when none could be spawned.
    std::shared_ptr<unit::unit_t> merge(unit::unit_t& target, const std::vector<std::shared_ptr<unit::unit_t>>& group);
    void take_conditions(unit::unit_t& merged, const std::vector<std::shared_ptr<unit::unit_t>>& group);
    void present(unit::unit_t& target, const std::vector<std::shared_ptr<unit::unit_t>>& partners,
                 const std::vector<std::optional<gathered_t>>& gathered, const unit::unit_t* merged);
    void log_gather(unit::unit_t& target, const unit::unit_t& partner);
    void log_merge(const std::vector<std::shared_ptr<unit::unit_t>>& partners, const unit::unit_t& merged);
};

// The first living foe of the row's partner kind (P1) other than the unit itself, when it is an
// NPC; empty when there is none.
std::vector<std::shared_ptr<unit::unit_t>> find_combine_partners(const info::skillinf_t& row, unit::unit_t& unit);
// The merged unit's HP: the sum of the members' whole HP, at least 1.
double merged_hp(const std::vector<std::shared_ptr<unit::unit_t>>& group);
// The AI's chance that the candidate combines now (draws from the combine word).
bool combine_allowed(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t prior);
// 0 when the candidate may combine, else 2.
std::int32_t combine_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                             std::int32_t prior);

}  // namespace rothmel::battle::logic
