// An action of one unit on the unit beside it, filled as the battle logic fills it: the acting
// unit on cell (2, 2), its one target on (3, 2), neither of them moving.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"

namespace rothmel::battle::act::act_test {

inline std::shared_ptr<action_t> side_by_side_action(std::uint32_t motion_id, std::int32_t user, std::int32_t target)
{
    auto action = std::make_shared<action_t>();
    action->motion_id = motion_id;
    action->user.unit = user;
    action->user.cells = action->user.cells2 = {{2, 2}, {3, 3}};
    subject_t& reached = action->targets.emplace_back();
    reached.unit = target;
    reached.cells = reached.cells2 = {{3, 2}, {4, 3}};
    return action;
}

}  // namespace rothmel::battle::act::act_test
