// The player's command as the turn step runs it, and the flick value it may ask for.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/act/order.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::logic {

// Whether the player's weapon is to be flicked away once its command is carried out; the
// after-evasion roll of a use answers the same value.
using FLICK_WEAPON = std::int32_t;
inline constexpr FLICK_WEAPON kNoFlick = 0;
inline constexpr FLICK_WEAPON kFlickWeapon = 1;

// Appends to the step's orders, may fill the action slot and ask for the flick; true when it was
// carried out as an action.
using player_action_t = std::function<bool(act::order_list_t&, std::shared_ptr<act::action_t>&, FLICK_WEAPON&)>;

}  // namespace rothmel::battle::logic
