// Kind 55, the valets' repositioning: the before hook plans a formation of the player's valets
// around the player (leaving everyone where they stand), each valet that is a target takes its
// planned cell, and the after hook marks the valets as moved this turn.
#pragma once
#include <cstdint>
#include <map>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

struct valet_placement_t {
    std::int32_t direction = 0;
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool operator==(const valet_placement_t&) const = default;
};
// Planned cells and facings by object number.
using valet_placements_t = std::map<std::int32_t, valet_placement_t>;

class repos_valet_t : public action_t, public has_global_before_compute_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    void global_after_compute(target_list& targets, std::int32_t reach) override;

    valet_placements_t placements;
};

// Plans the valets' cells around the player by the row: P0 the formation's range (0x220000fb:
// the floor's remembered formation), P1 nonzero for the fan behind the facing line. The first
// fresh formation while the floor remembers none remembers where the valets stood before it.
// False when nothing could be planned.
bool plan_valet_positions(valet_placements_t& placements, unit::unit_t& player, const info::skillinf_t& row);

}  // namespace rothmel::battle::logic
