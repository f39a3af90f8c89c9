// The turn step's upkeep between its passes and its turn end: the player's surroundings
// refreshed after NPC movement, a new enemy now and then, the alert and anacoustic states
// counted down, and the reservations aged.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/battle_system.h"

namespace rothmel::battle::logic {

struct npc_step_context_t;

// Refreshes the player's view where it stands, into the turn's orders or into the player's
// action.
void refresh_player_surroundings(npc_step_context_t& context, bool into_orders);

// The turns between two arrivals for the floor's period and the states' factor: at least 1, and
// halved (still at least 1) for a player with a speed state, as its turn counter is halved too.
std::int32_t arrival_interval(std::int32_t period, double factor, bool hasted_player);

// Lower the state's turns by one; true when it ended now (its indicator hidden, its line logged).
bool count_down_alert(npc_step_context_t& context, std::optional<timed_state_t>& slot);
bool count_down_anacoustic(npc_step_context_t& context, std::optional<timed_state_t>& slot);

// The upkeep proper runs only in a step that is not companions-only while the world moves.
void run_turn_upkeep(npc_step_context_t& context, bool companions_only, bool world_stopped);

}  // namespace rothmel::battle::logic
