// Keeps an NPC's actor in step with its hide level: the quiet step announces a
// changed level, a reveal ends the hiding (at once when the NPC acts, with a
// short fade when it is refreshed). Each exists for an order list of the step
// and for the action being recorded.
#pragma once
#include "battle/act/action.h"
#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;
class npc_unit_t;

// The NPC counts as hidden; a changed level (or the first one) becomes one hide
// order, keyed to the unit whose action is being played when there is one, and
// waiting while its actor is busy.
void npc_quiet_step(npc_unit_t& npc, act::order_list_t& orders, unit_t* context);
void npc_quiet_step_so(npc_unit_t& npc, act::action_t& action);
// The hide token goes to a discard order (about the other party when given);
// with `fade` the actor is shown first and the show's token let go 0.1 seconds
// later. An NPC that is not hidden only stops counting as hidden.
void npc_reveal(npc_unit_t& npc, act::order_list_t& orders, bool fade, unit_t* other);
void npc_reveal_so(npc_unit_t& npc, act::action_t& action, bool fade);

}  // namespace rothmel::battle::unit
