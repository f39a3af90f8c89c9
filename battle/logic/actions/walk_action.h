// Kind 51, the walk: plans a walk of up to P0 cells along the user's facing, passing allies by
// exchanging places with them; the skill execution carries the plan out.
#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// A walk the skill execution carries out: how far, from where, and the allies it passed with the
// cells they were moved to, by object number.
struct walk_plan_t {
    std::int32_t steps = 0;
    bool has_start = true;
    stratum::horizontal_t start;
    std::map<std::int32_t, stratum::horizontal_t> swaps;
};

class walk_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

    // The plan of the latest use; empty when the walk could not leave its cell.
    std::optional<walk_plan_t> plan;

private:
    // How far the user gets by itself, not ending on another unit.
    stratum::horizontal_t probe(stratum::horizontal_t offset, std::int32_t cells);
    // The user's cell after walking with exchanges (units are left where the exchanges put them).
    void walk_with_exchanges(stratum::horizontal_t offset, std::int32_t cells);
};

}  // namespace rothmel::battle::logic
