// The reserve kinds 87-89: a reservation stored (or cancelled) before the targets, by the
// reservation records' own rules; nothing happens per target.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// Kind 1, 2 or 3 of reservation record.
template <std::int32_t Kind>
class reserve_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list&) override { return reserve_before(Kind, *this); }
};

// The reservation's before hook for the action; false when the action lacks its user or system.
bool reserve_before(std::int32_t kind, action_t& action);

}  // namespace rothmel::battle::logic
