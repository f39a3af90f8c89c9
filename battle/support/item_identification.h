// Identifying items in a battle: every floor item and every item an enemy carries whose id the
// caller's test names becomes known. A floor item that becomes known is handed on, or gets its
// new name shown under its actor within the action being recorded.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/battle_system.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace act {
class action_t;
}
namespace unit {
class litem_t;
}

using item_id_test_t = std::function<bool(std::int32_t id)>;

// Sets an item the test names to known when it is not known yet; never stops an item walk.
bool identify_item_slot(item_t& item, const item_id_test_t& test);

void identify_items(system_t& system, const item_id_test_t& test,
                    const std::function<void(unit::litem_t&, item_t&)>& on_known);
void identify_items_with_footer(system_t& system, const item_id_test_t& test, act::action_t& action);

}  // namespace rothmel::battle
