/*
 * Gathers what units show as conditions and builds the orders that carry it, along with scope,
 * marker and similar orders. A condition refresh first drops the shared passive map, then goes
 * through the battle's units one at a time, releasing each unit's caches before collecting its
 * icons and auras. It exists twice, once producing shared top-level orders and once suborders of
 * an action, and a change to the sequence belongs in both.
 */
#include "battle/support/order_makers.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/battle_system.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle {

std::vector<std::int32_t> condition_icons_of(unit::unit_t& unit)
{
    std::vector<std::int32_t> icons;
    unit.collect_passive_32_ids(icons);
    // std::unique removes only neighbouring duplicates, so the ids are sorted first: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    std::sort(icons.begin(), icons.end());
    icons.erase(std::unique(icons.begin(), icons.end()), icons.end());
    return icons;
}

std::vector<Interface::condition_aura_entry_t> condition_auras_of(unit::unit_t& unit)
{
    std::vector<Interface::condition_aura_entry_t> auras;
    // Unlike the icons, the auras keep the order and any duplicates of the entries they come from.
    for (const unit::passive_95_entry_t& entry : unit::passive_95_entries(unit))
        auras.push_back({entry.id, entry.first, entry.second});
    return auras;
}

std::unique_ptr<act::scope_t> make_scope_order(serial_t unit, std::int32_t size, const std::shared_ptr<unsigned>& counter,
                                               bool immediate)
{
    auto order = std::make_unique<act::scope_t>();
    // The subject is set directly rather than with address_to_unit, because this form needs
    // wait_units off.
    order->unit = static_cast<std::int32_t>(unit);
    set_order_flags(*order, false, false);
    order->size_class = size;
    order->target = counter;
    order->immediate = immediate;
    return order;
}

void push_scope_order(act::order_list_t& orders, serial_t unit, std::int32_t size,
                      const std::shared_ptr<unsigned>& counter, bool immediate)
{
    std::unique_ptr<act::scope_t> order = make_scope_order(unit, size, counter, immediate);
    // The maker leaves both flags false, and a scope that is not immediate gets wait_units here,
    // before the order is shared. Calling make_scope_order alone does not do this.
    if (!immediate)
        set_order_flags(*order, false, true);
    orders.push_back(unique_to_shared(order));
}

std::unique_ptr<act::scope_so> make_scope_so(std::int32_t size, const std::shared_ptr<const void>& watched,
                                             bool immediate)
{
    return std::make_unique<act::scope_so>(size, watched, immediate);
}

std::unique_ptr<act::hide_marker_t> make_hide_marker(serial_t unit, const std::shared_ptr<const void>& watched)
{
    return std::make_unique<act::hide_marker_t>(static_cast<std::int32_t>(unit), watched);
}

std::unique_ptr<act::show_consumed_t> make_show_consumed(serial_t unit)
{
    auto order = std::make_unique<act::show_consumed_t>();
    order->unit = static_cast<std::int32_t>(unit);
    // NaN compares unequal even to itself, so whether this maximum is absent has to be tested with
    // isnan, not with ==.
    order->max_hp = std::numeric_limits<double>::quiet_NaN();
    order->max_mp = stratum::kMissing;
    order->max_tp = stratum::kMissing;
    return order;
}

act::touch_ladar_so& push_touch_ladar_so(act::action_t& action, std::vector<std::int32_t>&& cells)
{
    return append_suborder(action, std::make_unique<act::touch_ladar_so>(std::move(cells)));
}

act::pre_unit_t copy_pre_unit(const act::pre_unit_t& record) { return record; }

void refresh_unit_conditions(system_t& battle, act::order_list_t& orders)
{
    unit::drop_shared_passive_map();
    for (const auto& [serial, unit] : battle.units) {
        // This has to come before the two collecting calls below, so that they do not read what
        // the unit had cached earlier.
        unit->release_caches();
        std::unique_ptr<act::actor_condition_t> order =
            make_actor_condition(serial, condition_icons_of(*unit), condition_auras_of(*unit));
        // unique_to_shared takes its argument by reference and empties it, which is why the order
        // has a name of its own.
        orders.push_back(unique_to_shared(order));
    }
}

void refresh_unit_conditions(system_t& battle, act::action_t& action)
{
    unit::drop_shared_passive_map();
    for (const auto& [serial, unit] : battle.units) {
        unit->release_caches();
        // The icon and aura calls are arguments of one call and may run in either order, so
        // neither may come to depend on the other.
        append_suborder(action, std::make_unique<act::actor_condition_so>(static_cast<std::int32_t>(serial), true,
                                                                          true, condition_icons_of(*unit),
                                                                          condition_auras_of(*unit)));
    }
}

}  // namespace rothmel::battle
