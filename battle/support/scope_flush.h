// What a logic scope collects while units move or a turn ends (floor objects to discard, units to
// hide, the units that must carry a marker, the player's blindness) and its flush into orders
// when the scope closes: always hides, discards, blindness, markers, in that order, appended to
// the scope owner's order list.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/order.h"
#include "battle/battle_ids.h"

namespace rothmel::battle {

namespace logic {

enum blind_state_t : std::int32_t { kBlindUnknown = 0, kBlind = 1, kNotBlind = 2 };

// What the presentation was last told; kept by the logic across scopes.
struct shown_state_t {
    std::int32_t blind = kBlindUnknown;
    std::set<std::int32_t> markers;
};

struct scoped_t {
    std::vector<std::shared_ptr<const void>> discards;
    std::set<std::int32_t> markers;
    // Set: the flush makes a marker order even when the set did not change.
    bool markers_dirty = false;
    shown_state_t* shown = nullptr;
    std::vector<act::hide_entry_t> hides;
};

}  // namespace logic

// True when the sets differ in size or in any element.
bool markers_differ(const std::set<std::int32_t>& a, const std::set<std::int32_t>& b);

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
