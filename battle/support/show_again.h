// A replaced unit's actor shown again while the units that replace it come in: the use order
// shows it once the actor's running commands are over, or the presentation shows it at once when
// the actor is idle. Either way the showing lasts while the replacement's token lives.
#pragma once
#include <memory>

#include "battle/act/action.h"
#include "battle/battle_hooks.h"
#include "battle/battle_ids.h"

namespace rothmel::battle {

// The layer the show takes among the actor's fades.
inline constexpr std::int32_t kShowAgainLayer = -2;

// Shows the unit's actor at once while the token lives (unset, headless: nothing is shown).
extern hook_t<void(serial_t, std::weak_ptr<const void>)> show_actor_hook;

// `busy` is the actor's busy test, taken before the replacement changed anything.
void show_actor_again(act::action_t& order, serial_t serial, const std::shared_ptr<const void>& token, bool busy);

}  // namespace rothmel::battle
