/*
 * Tells the units in a moved-units snapshot about their moves, either inside one action or as
 * top-level orders. Both forms share a walk that handles each NPC as it is met but only remembers
 * the first player; that player is told once the walk is over, after the NPC steps. If no player
 * was in the snapshot, a shared tail decides whether the active player is refreshed and which
 * result the caller gets. The watcher walk is separate and works on the system's list of weak
 * observers.
 */
#include "battle/support/moved_unit_notices.h"

#include <memory>

#include "battle/act/hud_suborders.h"
#include "battle/logic/controllers.h"
#include "battle/support/order_emission.h"
#include "battle/support/visibility_updates.h"
#include "battle/unit/npc_move.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_change_values.h"

namespace rothmel::battle {

namespace {

// The player pointer does not own its unit: the snapshot it was found in has to stay alive until
// the player has been told.
struct moved_player_t {
    unit::player_unit_t* player = nullptr;
    std::int32_t old_cell = -1;
};

// Walks the moved units in serial order: the first player is handed back, every NPC to the
// step. Says whether an NPC was met.
bool walk_moved_units(const unit::moved_units_t& moved, moved_player_t& found,
                      const std::function<void(unit::npc_unit_t&, std::int32_t old_cell)>& npc_step)
{
    bool npc_met = false;
    for (const auto& [unit, old_cell] : moved.old_cells) {
        if (auto* player = dynamic_cast<unit::player_unit_t*>(unit.get())) {
            // A second player in the snapshot is passed over: it does not replace the first and
            // does not count as an NPC.
            if (found.player == nullptr)
                found = {player, old_cell};
        } else if (auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get())) {
            npc_step(*npc, old_cell);
            npc_met = true;
        }
    }
    return npc_met;
}

// Runs when the snapshot held no player. With an NPC met, an active player and refresh_player
// false, the result is kPlayerLeftAlone (-1). With no NPC met, or no active player, it is
// kNothingForPlayer (0), the same value as after a completed refresh, so a caller cannot tell
// these cases apart.
moved_notice_result_t after_npcs_only(system_t& system, bool npc_met, bool refresh_player,
                                      const std::function<void(unit::player_unit_t&)>& refresh)
{
    if (!npc_met)
        return kNothingForPlayer;
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player)
        return kNothingForPlayer;
    if (!refresh_player)
        return kPlayerLeftAlone;
    refresh(*player);
    return kNothingForPlayer;
}

}  // namespace

void for_each_npc_watcher(system_t& system, const std::function<void(unit::npc_unit_t&)>& step)
{
    auto& watchers = system.npc_observers;
    for (auto entry = watchers.begin(); entry != watchers.end();) {
        // The locked pointer keeps the watcher alive for its whole step, even if the step lets go
        // of the last other owner.
        if (const std::shared_ptr<unit::npc_unit_t> npc = entry->lock()) {
            step(*npc);
            ++entry;
        } else {
            // The walk goes on from the entry that erase returns, so the one behind a removed
            // watcher is not skipped.
            entry = watchers.erase(entry);
        }
    }
}

void notify_npc_watchers(system_t& system, act::order_list_t& orders, unit::player_unit_t& player)
{
    for_each_npc_watcher(system, [&orders, &player](unit::npc_unit_t& npc) { npc.turn_step(orders, true, &player); });
}

void append_standing_aura_change(act::action_t& action, unit::unit_t& unit, bool on)
{
    append_suborder(action, std::make_unique<act::change_aura_so>(static_cast<std::int32_t>(unit.serial),
                                                                  unit::unit_aura(unit, unit::kStandingAura), on));
}

moved_notice_result_t notify_moved_units(system_t& system, const unit::moved_units_t& moved, act::action_t& action,
                                         bool refresh_player)
{
    moved_player_t found;
    const bool npc_met = walk_moved_units(moved, found, [&](unit::npc_unit_t& npc, std::int32_t old_cell) {
        const std::int32_t new_cell = unit::unit_cell(npc);
        // A snapshot may list an NPC whose cell is unchanged: going from cell 12 to 12 does not
        // mark the party as moved, yet the move is still recorded below.
        if (new_cell != old_cell && unit::friendly_byte(npc.sides) != 0)
            logic::mark_party_moved(system);
        // The NPC's move reports back through two callbacks: a scope it hands over is moved into a
        // hides order, and an aura switch becomes a suborder of the same action.
        unit::record_npc_move(
            npc, new_cell, old_cell, false,
            [&action](logic::scoped_t&& scope) { emit_hides_order(action, std::move(scope), false, 0, false); },
            [&action, &npc](bool on) { append_standing_aura_change(action, npc, on); });
    });
    if (found.player != nullptr) {
        // The player's new cell is read only now, after the NPC steps, and set against the old
        // cell saved in the snapshot.
        unit::player_turn_observe_value(action, *found.player, unit::unit_cell(*found.player), found.old_cell);
        return kPlayerMoved;
    }
    return after_npcs_only(system, npc_met, refresh_player, [&action](unit::player_unit_t& player) {
        unit::move_player_with_value(action, player, unit::unit_cell(player), player.sight(), false, true);
    });
}

moved_notice_result_t notify_moved_units_ordered(system_t& system, const unit::moved_units_t& moved,
                                                 act::order_list_t& orders, bool refresh_player)
{
    moved_player_t found;
    const bool npc_met = walk_moved_units(moved, found, [&orders](unit::npc_unit_t& npc, std::int32_t old_cell) {
        unit::move_npc_with_orders(orders, npc, old_cell, false);
    });
    if (found.player != nullptr) {
        unit::player_turn_observe(orders, *found.player, unit::unit_cell(*found.player), found.old_cell, false, true);
        return kPlayerMoved;
    }
    // This player is not in the snapshot, so there is no old cell to pass: the refresh uses its
    // present cell and its own sight.
    return after_npcs_only(system, npc_met, refresh_player, [&orders](unit::player_unit_t& player) {
        unit::move_player_with_orders(orders, player, unit::unit_cell(player), player.sight(), false, true);
    });
}

}  // namespace rothmel::battle
