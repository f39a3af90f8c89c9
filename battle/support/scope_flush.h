// What a logic scope collects while units move or a turn ends (floor objects to discard, units to
// hide, the units that must carry a marker, the player's blindness) and its flush into orders
// when the scope closes: always hides, discards, blindness, markers, in that order, appended to
// the scope owner's order list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/order.h"
#include "battle/battle_ids.h"
#include "battle/logic/controllers.h"

namespace rothmel::battle {

namespace logic {

struct scoped_t {
    std::vector<std::shared_ptr<const void>> discards;
    std::set<std::int32_t> markers;
    // Set: the flush makes a marker order even when the set did not change.
    bool markers_dirty = false;
    shown_state_t* shown = nullptr;
    // Handed to the marker suborder of an action's flush.
    std::uint8_t marker_option = 0;
    std::vector<act::hide_entry_t> hides;
};

}  // namespace logic

// Where a closed scope goes: one of the flushes below, or an action's suborders.
using scope_sink_t = std::function<void(logic::scoped_t&&)>;

// The scope's shown state; a scope made without one is logged and gets the stand-in, which
// knows nothing.
logic::shown_state_t& shown_state_of(logic::scoped_t& scope, logic::shown_state_t& stand_in);

// True when the sets differ in size or in any element.
bool markers_differ(const std::set<std::int32_t>& a, const std::set<std::int32_t>& b);
// The blindness the presentation must be told (none when it knows it already, or when the new
// state is unknown); the shown state takes the new one.
std::optional<bool> blindness_to_tell(logic::shown_state_t& shown, std::int32_t new_blind);
// Whether the pending markers go out: when they changed, when forced, or when a visibility step
// touched them (the mark is cleared). No pending markers also clears the shown set.
bool markers_due(logic::scoped_t& scope, logic::shown_state_t& shown, bool force);

// The orders name the unit. Immediate orders have flag bytes 1 and 0, others 0 and 1; the
// discard order always 1 and 0. A scope without a shown state is logged and flushed as if the
// presentation had been told nothing yet.
void flush_scope_for_unit(act::order_list_t& orders, logic::scoped_t&& scope, serial_t unit, bool immediate,
                          std::int32_t new_blind, bool force_markers);
// The same for a list of units (copied into every order) instead of one.
void flush_scope_for_group(act::order_list_t& orders, logic::scoped_t&& scope, const std::vector<std::int32_t>& units,
                           bool immediate, std::int32_t new_blind, bool force_markers);
// An NPC's move: the discard order follows the immediate flag as the others do; a known blind
// state is forgotten (no order), so the next unit or group flush tells it again.
void flush_scope_for_npc_move(act::order_list_t& orders, logic::scoped_t&& scope, serial_t unit, bool immediate);

}  // namespace rothmel::battle
