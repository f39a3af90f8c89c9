// Kind 27: the party forgets the floor's map. What was explored goes blank on the radar (every
// cell stays marked while a detection shows the whole map), and the traps that can be hidden
// again are hidden, except the trap whose use this is.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class forget_map_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    void reset_map_knowledge();
    // Every floor object and every object unit, for the markers to be updated.
    std::set<std::int32_t> marker_objects() const;
    // The serials of the traps hidden again, in floor order.
    std::vector<std::int32_t> hide_traps();
    bool keeps_trap_revealed(const unit::object_t& trap) const;
};

}  // namespace rothmel::battle::logic
