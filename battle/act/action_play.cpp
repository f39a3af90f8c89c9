#include "battle/act/action.h"

namespace rothmel::battle::act {

driver::node_ptr action_t::play(play_context_t& context)
{
    const std::int32_t combination = user.combination;
    return context.begin_action_step(user.unit, targets, combination, warp != nullptr);
}

}  // namespace rothmel::battle::act
