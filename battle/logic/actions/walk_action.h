// Kind 51, the walk: plans a walk of up to P0 cells along the user's facing, passing allies by
// exchanging places with them; the plan goes on the user's record and the skill execution
// carries it out once the actions have run.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class walk_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    // How far the user gets by itself, not ending on another unit.
    stratum::horizontal_t probe(stratum::horizontal_t offset, std::int32_t cells);
    // The user's cell after walking with exchanges (units are left where the exchanges put them).
    void walk_with_exchanges(stratum::horizontal_t offset, std::int32_t cells);
};

// Moves the walker and the allies it passed as the plan says, with their dash records in the
// order. A plan whose walker no longer stands on its start cell is dropped: something else moved
// the walker after the plan was made.
void carry_out_walk(act::action_t& order, unit::unit_t& walker, const unit::walk_plan_t& plan);

}  // namespace rothmel::battle::logic
