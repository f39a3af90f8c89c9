/*
 * Installs two handlers on the battle's hooks, and both work on the system's `lowers`. Putting
 * down wraps an item in a floor object under a fresh serial and adds it there; picking up gathers
 * the objects under the player, moves what the bag accepts out of `lowers`, and returns the taken
 * and the left items separately.
 */
#include "battle/units_stage_floor_items.h"

#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/support/floor_object_callbacks.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

floor_item_placement_t put_down(system_t& system, const item_t& item, stratum::horizontal_t cell)
{
    // The area is one cell, its high corner exclusive. This test comes before take_serial(), so a
    // closed cell uses up no serial.
    if (!rect_all_open(system.floor(), {cell, {cell.x + 1, cell.z + 1}}))
        return {};
    auto floor_item =
        std::make_shared<unit::litem_t>(unit::object_init_t{&system, system.take_serial(), item.info, cell.x, cell.z}, item);
    system.lowers.add(floor_item);
    return {floor_item, nullptr};
}

pickup_result_t pick_up(system_t& system, unit::unit_t& unit)
{
    pickup_result_t result;
    if (system.active_player().get() != &unit)
        return result;
    std::vector<std::shared_ptr<unit::litem_t>> lying;
    bool blocked = false;
    system.lowers.any_in_area(unit.area(),
                              [&](unit::lower_t& object) { return gather_pickup_item(object, lying, blocked); });
    // A blocked walk gives up the whole pick-up, including items already gathered in `lying`.
    if (blocked)
        return result;
    item_container_t& bag = items_container().view_for_update();
    // Items are erased only after the walk over `lowers` has ended, and `lying` shares their
    // ownership meanwhile. The bag is asked again for each item, since the previous add may have
    // filled it.
    for (const std::shared_ptr<unit::litem_t>& item : lying) {
        if (bag.check_item(item->item) != item_allowed) {
            result.left.push_back(item);
            continue;
        }
        bag.add(item->item);
        system.lowers.erase_entries_with_key(item->serial);
        result.taken.push_back(item);
    }
    return result;
}

}  // namespace

void fill_stage_floor_item_hooks(system_t& system)
{
    system.hooks.add_floor_item.set(
        [&system](const item_t& item, stratum::horizontal_t cell, std::int32_t, const std::shared_ptr<void>&) {
            return put_down(system, item, cell);
        });
    system.hooks.pick_up_items.set([&system](unit::unit_t& unit) { return pick_up(system, unit); });
}

}  // namespace rothmel::battle
