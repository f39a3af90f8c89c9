// What using an item teaches: every copy of its id in the inventory becomes identified, the
// dungeon remembers the id, and the items on the floor and in enemies' hands of newly learned
// ids show their names.
#pragma once
#include <cstdint>

#include "battle/support/item_identification.h"

namespace rothmel::battle::logic {

// Every inventory entry of the id is marked identified; its other flags stay.
void mark_item_known(std::int32_t id);
// Marks the inventory and records the id in the dungeon; true only when the id was not recorded
// before. Id 0 changes nothing.
bool learn_item(std::int32_t id);
// The floor items and carried items the test accepts become identified within the use order.
void refresh_known_items(system_t& system, act::action_t& order, const item_id_test_t& test);

}  // namespace rothmel::battle::logic
