/*
 * Turns an item id into a floor item lying at the thrower's position and adds it to the battle's
 * floor objects. Both failure checks come before a serial is taken, so a refused call leaves the
 * battle untouched.
 */
#include "battle/unit/item_to_throw.h"

#include "battle/battle_system.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

std::shared_ptr<litem_t> lay_item_to_throw(unit_t& thrower, std::int32_t item_id)
{
    const info::unitinf_t* record = find_unitinf(item_id);
    if (record == nullptr || thrower.owner == nullptr)
        return nullptr;
    system_t& battle = *thrower.owner;
    const stratum::horizontal_t at = thrower.position();
    auto item = std::make_shared<litem_t>(object_init_t{&battle, battle.take_serial(), record, at.x, at.z},
                                          make_carried_item(*record));
    battle.lowers.add(item);
    return item;
}

}  // namespace rothmel::battle::unit
