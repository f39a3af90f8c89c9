/*
 * Passes the system on to massacre_minions and returns its orders unchanged.
 */
#include "battle/debug/defeat_all.h"

#include "battle/logic/turn/boss_fall.h"

namespace rothmel::battle {

act::order_list_t defeat_all_enemies(system_t& system) { return logic::massacre_minions(system); }

}  // namespace rothmel::battle
