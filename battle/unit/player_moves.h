// The player's moves: the bookkeeping of a step (standing aura, radar,
// footprints, the exit by which the player left a room, what the enemies left
// in that room remember of its exits, one step of every NPC watching the
// player) and then the sight rule: in a room and not blind the player sees the
// room; in a corridor or blind a square of its sight radius, shown as a scope
// around the player for as long as its marker is held. Reported into an order
// list, or into the action being recorded.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/logic/controllers.h"
#include "battle/support/scope_flush.h"
#include "battle/unit/standing_aura.h"
#include "battle/unit/unit.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {

class player_unit_t;

using scope_step_t =
    std::function<void(unit_t&, std::int32_t radius, const std::shared_ptr<unsigned>& marker, bool immediate)>;

// `immediate`: the battle's main controller places or moves the player itself;
// `force` runs the room pass even when the sight marker did not change, and
// forces the markers out.
void update_player_sight(player_unit_t& player, stratum::grid_no cell, const sight_t& sight, bool immediate, bool force,
                         const scope_step_t& scope_step, const scope_sink_t& scope_sink);
void move_player_with_orders(act::order_list_t& orders, player_unit_t& player, stratum::grid_no cell,
                             const sight_t& sight, bool immediate, bool force);
void move_player_with_value(act::action_t& action, player_unit_t& player, stratum::grid_no cell, const sight_t& sight,
                            bool immediate, bool force);
// Immediate: about the unit, flag bytes 0 and 0; else about nobody, flag bytes
// 0 and 1.
void push_sight_scope_order(act::order_list_t& orders, unit_t& unit, std::int32_t radius,
                            const std::shared_ptr<unsigned>& marker, bool immediate);

void record_player_move(player_unit_t& player, stratum::grid_no new_cell, stratum::grid_no old_cell,
                        const sight_t& sight, const aura_callback_t& aura);
void player_turn_observe(act::order_list_t& orders, player_unit_t& player, stratum::grid_no new_cell,
                         stratum::grid_no old_cell, bool immediate, bool force);
// A move inside an action also tells every enemy that the player moved.
void player_turn_observe_value(act::action_t& action, player_unit_t& player, stratum::grid_no new_cell,
                               stratum::grid_no old_cell);

// Brings the player's aura (at once), sight and the markers' kinds up to date where it stands,
// and plays what that takes on the actors at once.
void refresh_player_view(player_unit_t& player);

}  // namespace rothmel::battle::unit
