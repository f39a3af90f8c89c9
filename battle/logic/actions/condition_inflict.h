// Effect kind 28 (also appended after an attack): the conditions the user's passive-2 entries
// put on each target it hit, and before the targets those its passive-62 entries put on itself.
#pragma once
#include <array>
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {

class inflict_t : public base_add_condition_t, public has_global_before_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;

    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool global_before_compute(target_list& targets) override;
    bool counts_for_outcome() const override { return false; }
    // The chance of the entry being applied for the target's side.
    std::int32_t test_chance(unit::unit_snapshot_t& target, const info::conditioninf_t& condition) override;

private:
    // The parameters of the passive entry being applied.
    struct entry_params_t {
        std::int32_t condition = 0;
        std::int32_t duration_bonus = 0;
        std::array<float, 3> chances{};
    };

    // The user's passive-2 entries with their counts, or those of the item a modifier uses.
    passive_counts_t infliction_entries() const;
    void take_params(const info::passiveinf_t& row);

    entry_params_t params_;
};

}  // namespace rothmel::battle::logic
