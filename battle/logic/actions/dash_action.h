// Kind 20, the dash: the user rushes along its facing (backwards for a negative count) and the
// player pushes back the units it ends up sharing a cell with.
#pragma once
#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class dash_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    // The user's cell after the rush.
    stratum::horizontal_t rush(stratum::horizontal_t offset, std::int32_t cells);
    // Units standing on the user's cell or sharing one step back along the dash, by object number.
    void push_back_sharers(stratum::horizontal_t offset);
};

}  // namespace rothmel::battle::logic
