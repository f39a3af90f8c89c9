// Every enemy but the bosses falls at once (the typed word that wins a battle when no way out
// lies on the floor).
#pragma once
#include "battle/act/order.h"

namespace rothmel::battle {

class system_t;

// Each enemy without the boss bit leaves the unit map with its death shown and settled (the
// player named as the victor, each death settled as a vanishing); the orders of all their deaths,
// empty when no such enemy was there. The unit map is walked afresh after each death, as a
// death may take other units with it.
act::order_list_t defeat_all_enemies(system_t& system);

}  // namespace rothmel::battle
