// Small makers of single orders that the turn step, the skill execution and the NPC movement
// share: a unit's scope, the scope and hide-marker suborders, the consumed-value suborder, the
// radar's learned cells, a copy of an actor record, and the per-turn refresh of every unit's
// condition display.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/value_suborders.h"
#include "battle/battle_ids.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

// The scope around the unit; the counter is watched weakly (an empty counter stays empty).
// Flag bytes 0 and 0.
std::unique_ptr<act::scope_t> make_scope_order(serial_t unit, std::int32_t size, const std::shared_ptr<unsigned>& counter,
                                               bool immediate);
// The turn step's scope update: as make_scope_order when immediate, else with flag bytes 0 and 1.
void push_scope_order(act::order_list_t& orders, serial_t unit, std::int32_t size,
                      const std::shared_ptr<unsigned>& counter, bool immediate);

std::unique_ptr<act::scope_so> make_scope_so(std::int32_t size, const std::shared_ptr<const void>& watched,
                                             bool immediate);
std::unique_ptr<act::hide_marker_t> make_hide_marker(serial_t unit, const std::shared_ptr<const void>& watched);
// Every value unset, so that no panel changes.
std::unique_ptr<act::show_consumed_t> make_show_consumed(serial_t unit);
act::touch_ladar_so& push_touch_ladar_so(act::action_t& action, std::vector<std::int32_t>&& cells);

act::pre_unit_t copy_pre_unit(const act::pre_unit_t& record);

// A unit's condition display: its kind-32 passive ids, ascending and distinct, and its kind-95
// auras.
std::vector<std::int32_t> condition_icons_of(unit::unit_t& unit);
std::vector<Interface::condition_aura_entry_t> condition_auras_of(unit::unit_t& unit);

// For every unit of the battle, in serial order: its caches dropped, then its condition icons
// (kind-32 ids, ascending and distinct) and kind-95 auras as one order. The units' shared
// passive map is dropped first, so that the next query builds it again.
void refresh_unit_conditions(system_t& battle, act::order_list_t& orders);
// The same as suborders of a use's order.
void refresh_unit_conditions(system_t& battle, act::action_t& action);

}  // namespace rothmel::battle
