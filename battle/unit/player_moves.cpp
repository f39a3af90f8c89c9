/*
 * Carries out what follows from a move of the player: bookkeeping first, then what the player now
 * sees. The sight rule is written once, in update_player_sight, and reports through two callbacks,
 * so the same steps can fill an order list or an action being recorded. The state lasting between
 * moves sits in the player's controller: the set of shown objects, the remembered ones, and the
 * sight marker, which is held while a scope is displayed. Room -1 stands for a cell in no room,
 * and also for a battle without a floor.
 */
#include "battle/unit/player_moves.h"

#include <algorithm>
#include <utility>

#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/battle_system.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/moved_unit_notices.h"
#include "battle/support/order_makers.h"
#include "battle/support/visibility_updates.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/unit_change_values.h"
#include "battle/unit/unit_display_orders.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::unit {

namespace {

std::int32_t room_of_cell(const system_t& battle, stratum::grid_no cell)
{
    const stratum::floor_t* floor = battle.floor();
    return floor != nullptr ? floor->room_of_cell(cell) : -1;
}

std::int32_t blind_state_of(const sight_t& sight) { return sight.blind ? logic::kBlind : logic::kNotBlind; }

// The player's battle; one that belongs to none is logged and moves nothing.
system_t* battle_of(const player_unit_t& player)
{
    if (player.owner == nullptr)
        log_line_t("battle/unit/player_moves", __LINE__, log_line_t::error) << "a player unit outside a battle";
    return player.owner;
}

// The binary search needs the floor's cell list for the room in ascending order.
bool is_exit_of(const stratum::floor_t& floor, std::int32_t room, stratum::grid_no cell)
{
    const std::vector<stratum::grid_no>& exits = floor.room_cells(room);
    return std::binary_search(exits.begin(), exits.end(), cell);
}

// The enemies in the room the player left remember its other exits.
void remember_exits_left_behind(system_t& battle, const stratum::floor_t& floor, std::int32_t old_room,
                                stratum::grid_no taken_exit)
{
    const std::vector<stratum::grid_no>& exits = floor.room_cells(old_room);
    // Only units of the enemy class with a hostile side that stand in the old room are told. The
    // cast gives null for an empty entry, which skips it as well.
    for (const auto& [serial, unit] : battle.units) {
        auto* enemy = dynamic_cast<enemy_unit_t*>(unit.get());
        if (enemy == nullptr || hostile_byte(enemy->sides) == 0 ||
            floor.room_index_at(enemy->position()).first != old_room)
            continue;
        logic::cell_list_t& memory = enemy->ai().exit_memory;
        // The exit the player took is left out. If the player left by a cell that is not in the
        // list, every exit is recorded.
        for (const stratum::grid_no exit : exits)
            if (exit != taken_exit)
                logic::record_cell(memory, exit, logic::kExitMemoryLimit);
    }
}

}  // namespace

// Fills one batch with the discarded marker and the visibility changes, then hands it to
// scope_sink exactly once on every path past the battle check. A new marker is announced through
// scope_step before that, so the scope is reported ahead of the changes in what is visible.
void update_player_sight(player_unit_t& player, stratum::grid_no cell, const sight_t& sight, bool immediate, bool force,
                         const scope_step_t& scope_step, const scope_sink_t& scope_sink)
{
    system_t* battle = battle_of(player);
    if (battle == nullptr)
        return;
    const std::int32_t room = room_of_cell(*battle, cell);
    logic::pc_t& controller = player.pc();
    logic::scoped_t batch;
    // The batch points at the controller's own set instead of a copy, so it must be used up while
    // the player still exists.
    batch.shown = &controller.shown;
    std::shared_ptr<unsigned>& marker = controller.sight_marker;
    // The marker holds the radius it was made for. When the radius goes from 1 to 2 in a corridor,
    // the old marker moves into the discards, and the branch below makes a new one with 2 and
    // announces it.
    if (marker && *marker != static_cast<unsigned>(sight.radius))
        batch.discards.push_back(std::exchange(marker, {}));
    if (!sight.blind && room != -1) {
        // A marker still held belongs to a scope that ends on entering the room, so it is
        // discarded and the room pass runs. Without one, a step that is neither immediate nor
        // forced skips that pass, but the batch still goes out with its discards.
        if (marker)
            batch.discards.push_back(std::exchange(marker, {}));
        else if (!immediate && !force)
            return scope_sink(std::move(batch));
        room_visibility_update(batch, *battle, player, sight.radius, controller.remembered_objects, room);
    } else {
        // An unchanged radius keeps its marker and is not announced again; the visibility around
        // the new cell is still worked out on each step.
        if (!marker) {
            marker = std::make_shared<unsigned>(static_cast<unsigned>(sight.radius));
            scope_step(player, sight.radius, marker, immediate);
        }
        radius_visibility_update(batch, *battle, player, sight.radius);
    }
    scope_sink(std::move(batch));
}

void push_sight_scope_order(act::order_list_t& orders, unit_t& unit, std::int32_t radius,
                            const std::shared_ptr<unsigned>& marker, bool immediate)
{
    std::unique_ptr<act::scope_t> order = make_scope_order(immediate ? unit.serial : 0, radius, marker, immediate);
    if (!immediate)
        set_order_flags(*order, false, true);
    orders.push_back(unique_to_shared(order));
}

void move_player_with_orders(act::order_list_t& orders, player_unit_t& player, stratum::grid_no cell,
                             const sight_t& sight, bool immediate, bool force)
{
    // Both callbacks run before update_player_sight returns, so capturing the caller's locals by
    // reference holds.
    update_player_sight(
        player, cell, sight, immediate, force,
        [&orders](unit_t& unit, std::int32_t radius, const std::shared_ptr<unsigned>& marker, bool at_once) {
            push_sight_scope_order(orders, unit, radius, marker, at_once);
        },
        [&](logic::scoped_t&& batch) {
            flush_scope_for_unit(orders, std::move(batch), player.serial, immediate, blind_state_of(sight), force);
        });
}

void move_player_with_value(act::action_t& action, player_unit_t& player, stratum::grid_no cell, const sight_t& sight,
                            bool immediate, bool force)
{
    update_player_sight(
        player, cell, sight, immediate, force,
        [&action](unit_t&, std::int32_t radius, const std::shared_ptr<unsigned>& marker, bool at_once) {
            append_suborder(action, make_scope_so(radius, marker, at_once));
        },
        [&](logic::scoped_t&& batch) {
            emit_hides_order(action, std::move(batch), immediate, blind_state_of(sight), force);
        });
}

// Keeps the records that depend on both cells. The aura and the footprints are brought up to date
// even without a floor; the floor's own marks and the exits need one.
void record_player_move(player_unit_t& player, stratum::grid_no new_cell, stratum::grid_no old_cell,
                        const sight_t& sight, const aura_callback_t& aura)
{
    system_t* battle = battle_of(player);
    if (battle == nullptr)
        return;
    update_standing_aura(player, logic::controller_of(player), aura);
    stratum::floor_t* floor = battle->floor_holder.floor.get();
    const std::int32_t new_room = room_of_cell(*battle, new_cell);
    if (floor != nullptr) {
        // A blind player does not enter the room in the floor's records, and the cell is marked
        // with 0 instead of 1.
        if (!sight.blind && new_room != -1)
            floor->enter_room(new_room);
        floor->mark_seen_cell(new_cell, sight.blind ? 0 : 1);
    }
    logic::pc_t& controller = player.pc();
    logic::record_footprints(controller, static_cast<std::int32_t>(battle->turn.current), new_cell, old_cell);
    if (floor == nullptr)
        return;
    const std::int32_t old_room = floor->room_of_cell(old_cell);
    // Exits are cells outside the room that they belong to. If room 2 has the exits 40, 75 and 90
    // and the player steps from it to 75, that cell becomes the exit taken, and the enemies left
    // in the room remember 40 and 90.
    if (new_room == -1 && new_cell != old_cell && old_room != -1 && is_exit_of(*floor, old_room, new_cell))
        controller.room_exit_cell = new_cell;
    if (old_cell != -1 && old_room != -1 && old_room != new_room)
        remember_exits_left_behind(*battle, *floor, old_room, new_cell);
}

// The sight is read once, so the bookkeeping and the visibility pass use the same values even
// though the watching NPCs are notified in between. Their orders come before those of the player's
// new view.
void player_turn_observe(act::order_list_t& orders, player_unit_t& player, stratum::grid_no new_cell,
                         stratum::grid_no old_cell, bool immediate, bool force)
{
    system_t* battle = battle_of(player);
    if (battle == nullptr)
        return;
    const sight_t sight = player.sight();
    record_player_move(player, new_cell, old_cell, sight, [&orders, &player, immediate](bool on) {
        push_change_aura_order(orders, player, on, immediate);
    });
    notify_npc_watchers(*battle, orders, player);
    move_player_with_orders(orders, player, new_cell, sight, immediate, force);
}

void player_turn_observe_value(act::action_t& action, player_unit_t& player, stratum::grid_no new_cell,
                               stratum::grid_no old_cell)
{
    system_t* battle = battle_of(player);
    if (battle == nullptr)
        return;
    // A call with equal cells only renews the view and does not count as a move of the party.
    if (new_cell != old_cell)
        logic::mark_party_moved(*battle);
    const sight_t sight = player.sight();
    record_player_move(player, new_cell, old_cell, sight,
                       [&action, &player](bool on) { append_standing_aura_change(action, player, on); });
    for_each_npc_watcher(*battle, [&action](npc_unit_t& npc) { npc.turn_step_for_action(action); });
    // Recorded moves are never immediate but always forced, so the room pass runs on each of them
    // even without a marker.
    move_player_with_value(action, player, new_cell, sight, false, true);
}

void refresh_player_view(player_unit_t& player)
{
    system_t* battle = battle_of(player);
    if (battle == nullptr)
        return;
    act::order_list_t orders;
    // Done before the observe call below, which would report an aura change as not immediate.
    update_standing_aura(player, logic::controller_of(player),
                         [&orders, &player](bool on) { push_change_aura_order(orders, player, on, true); });
    const stratum::grid_no cell = unit_cell(player);
    // With the same cell given as old and new, no exit is taken and no enemy memory changes. The
    // force flag makes the room pass run although the player has not moved.
    player_turn_observe(orders, player, cell, cell, false, true);
    // The order with the combined mask is made only when setting the player's mask reports true.
    if (battle->marker_masks.set_player_mask(player.passive_16_mask()))
        emit_marker_value_order(orders, player, battle->marker_masks.combined, nullptr);
    if (!orders.empty())
        battle->actors.play_orders.call(orders);
}

}  // namespace rothmel::battle::unit
