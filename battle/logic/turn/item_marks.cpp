/*
 * Marks items as identified in the inventory, in the dungeon's record and, through the use order,
 * on the floor.
 */
#include "battle/logic/turn/item_marks.h"

#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

void mark_item_known(std::int32_t id)
{
    if (id == 0)
        return;
    // No early exit, as several entries may share the id. Clearing one bit and setting the other
    // keeps the two states exclusive.
    for (item_t& item : items_container().view_for_update().records)
        if (item.id == id)
            item.flags = (item.flags & ~item_flags::unidentified) | item_flags::identified;
}

bool learn_item(std::int32_t id)
{
    if (id == 0)
        return false;
    mark_item_known(id);
    return mark_item_identified(id);
}

void refresh_known_items(system_t& system, act::action_t& order, const item_id_test_t& test)
{
    identify_items_with_footer(system, test, order);
}

}  // namespace rothmel::battle::logic
