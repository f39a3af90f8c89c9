/*
 * Marks items as known in two passes, first those lying on the floor, then those carried by
 * enemies. Both passes change an item only when it is not yet known and the caller's test accepts
 * its id. Only the floor pass reports its changes, through a callback that the footer variant uses
 * to append a name display to the action.
 */
#include "battle/support/item_identification.h"

#include <memory>

#include "battle/act/effect_suborders.h"
#include "battle/support/order_emission.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"

namespace rothmel::battle {

namespace {

bool slot_known(const item_t& item)
{
    return item.is_identified();
}

void make_known(item_t& item)
{
    if (item.id == 0)
        return;
    // Clears one bit as it sets the other, so the two never stand together afterwards; the
    // remaining flags are kept.
    item.flags = (item.flags & ~item_flags::unidentified) | item_flags::identified;
}

// Every enemy's carried items are visited, so that each enemy's record is marked changed.
void identify_carried_items(system_t& system, const item_id_test_t& test)
{
    for (const auto& [serial, unit] : system.units)
        if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(unit.get()))
            enemy->any_saved_entry_for_update([&test](item_t& item) { return identify_item_slot(item, test); });
}

}  // namespace

bool identify_item_slot(item_t& item, const item_id_test_t& test)
{
    // The test is asked only about items not yet known.
    if (!slot_known(item) && test(item.id))
        make_known(item);
    return false;
}

void identify_items(system_t& system, const item_id_test_t& test,
                    const std::function<void(unit::litem_t&, item_t&)>& on_known)
{
    for (const auto& entry : system.lowers.entries()) {
        auto* floor_item = dynamic_cast<unit::litem_t*>(entry.object.get());
        if (floor_item == nullptr || slot_known(floor_item->item) || !test(floor_item->item.id))
            continue;
        make_known(floor_item->item);
        // Called after the flags change, so the callback sees the item as known. It must hold a
        // function, since calling an empty std::function throws.
        on_known(*floor_item, floor_item->item);
    }
    identify_carried_items(system, test);
}

void identify_items_with_footer(system_t& system, const item_id_test_t& test, act::action_t& action)
{
    identify_items(system, test, [&action](unit::litem_t& floor_item, item_t&) {
        auto footer = std::make_unique<act::footer_so>();
        footer->unit = static_cast<std::int32_t>(floor_item.serial);
        footer->footer = basic_string_t<char16_t>(std::u16string_view(floor_item.base_name()));
        append_suborder(action, std::move(footer));
    });
}

}  // namespace rothmel::battle
