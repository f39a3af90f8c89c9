// Telling the battle what moved: the NPCs that watch the player's moves take their step, and
// after a turn step or a skill use every unit that moved is told of its move (the NPCs' auras,
// contacts and footprints, the player's sight), in serial order so that replays match.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "battle/unit/unit_cell_snapshot.h"

namespace rothmel::battle {

namespace unit {
class npc_unit_t;
class player_unit_t;
}  // namespace unit

// Every NPC watching the player's moves, in the order they registered; the entries of NPCs gone
// leave the list as the walk passes them.
void for_each_npc_watcher(system_t& system, const std::function<void(unit::npc_unit_t&)>& step);
// Each watcher's turn step, forced, into the orders, with the player as the other party.
void notify_npc_watchers(system_t& system, act::order_list_t& orders, unit::player_unit_t& player);

// The unit's standing aura turned on or off, as a suborder of the action.
void append_standing_aura_change(act::action_t& action, unit::unit_t& unit, bool on);

// What the notices did about the player.
enum moved_notice_result_t : std::int32_t {
    kPlayerLeftAlone = -1,  // NPCs moved, the player was not told
    kNothingForPlayer = 0,  // no NPC moved, or the player's view was brought up to date
    kPlayerMoved = 1,
};

// Inside a skill use: a companion that changed cells tells every enemy the party moved; each NPC
// records its move (no visibility batch of its own, its aura change into the action); a player
// that moved observes its move. When only NPCs moved, the active player's view is brought up to
// date with `refresh_player` set, else left for the caller.
moved_notice_result_t notify_moved_units(system_t& system, const unit::moved_units_t& moved, act::action_t& action,
                                         bool refresh_player);
// The same as top-level orders, where every NPC's move is shown with its orders.
moved_notice_result_t notify_moved_units_ordered(system_t& system, const unit::moved_units_t& moved,
                                                 act::order_list_t& orders, bool refresh_player);

}  // namespace rothmel::battle
