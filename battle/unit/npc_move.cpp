/*
 * Works out what one step of an NPC changes. When asked to observe, it first builds a visibility
 * batch for the active player and passes it to the scope sink, then it updates the standing aura
 * and the AI controller's memory. The memory steps share the unit's controller, while touched
 * contacts go into a set on the battle. The order-list entry point supplies a sink and an aura
 * callback that both append to the same list, so the view change comes before any aura change.
 */
#include "battle/unit/npc_move.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/logic/controllers.h"
#include "battle/support/sight_square.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/visibility_updates.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint32_t kFollowsChain = 0x02u;

bool is_contact(const object_t& object)
{
    return object.record != nullptr && (fields::unit_flag_word(*object.record) & kFlagContact) != 0;
}

// Only adds serials: moving off a contact object takes nothing out of the set here. The set is
// made at the first touch, so an empty optional means that nothing has been touched through this
// path.
void record_contacts(unit_t& unit)
{
    if (unit.record == nullptr || unit.owner == nullptr ||
        (fields::read_at<std::uint8_t>(*unit.record, 74) & kTouchesContacts) == 0)
        return;
    system_t& system = *unit.owner;
    const auto add_if_touched = [&](const object_t& object) {
        if (is_contact(object) && cells_overlap(object.area(), unit.area())) {
            if (!system.contacts)
                system.contacts.emplace();
            system.contacts->insert(object.serial);
        }
    };
    for (const auto& [serial, other] : system.units)
        add_if_touched(*other);
    for (const lower_ptr& object : system.lowers.objects_in_rect(unit.area()))
        add_if_touched(*object);
}

void record_follow_cell(unit_t& unit, logic::ai_t& controller)
{
    if ((friendly_byte(unit.sides) & kFollowsChain) == 0)
        return;
    auto* valet = dynamic_cast<valet_unit_t*>(&unit);
    if (valet == nullptr)
        return;
    // With nobody ahead in the chain, leader_cell keeps its former value rather than being
    // cleared.
    if (const std::shared_ptr<unit_t> ahead = valet->prev_in_chain())
        controller.leader_cell = unit_cell(*ahead);
}

// The unit remembers the exit by which it came into a room.
void record_entry_exit(logic::ai_t& controller, const stratum::floor_t& floor, std::int32_t new_cell,
                       std::int32_t old_cell)
{
    const std::int32_t new_room = floor.room_of_cell(new_cell);
    // An old cell of -1 means there is no cell to have come from, and a new room of -1 means the
    // unit stands in no room; neither counts as an entry.
    if (old_cell == -1 || new_room == -1 || new_room == floor.room_of_cell(old_cell))
        return;
    const std::vector<stratum::grid_no>& exits = floor.room_cells(new_room);
    // The search needs the room's cell list sorted by grid_less. The old cell is looked up in the
    // new room's list although its own room number differs, so a match is an exit cell bordering
    // the room, not a cell inside it.
    if (std::binary_search(exits.begin(), exits.end(), old_cell, stratum::grid_less{}))
        logic::record_cell(controller.exit_memory, old_cell, logic::kExitMemoryLimit);
}

logic::scoped_t batch_for(logic::pc_t& controller)
{
    logic::scoped_t batch;
    // The batch points at the controller's own shown state, so it must be used up while that
    // controller lives.
    batch.shown = &controller.shown;
    return batch;
}

// Seen from the player's room: in that room, within the player's sight square, or an enemy the
// floor reveals.
bool seen_from_room(player_unit_t& player, unit_t& unit, const stratum::floor_t& floor, std::int32_t player_room)
{
    if (!unit.is_present())
        return false;
    // The three tests are alternatives, but a hidden NPC has already failed is_present and is not
    // seen by any of them.
    return floor.room_index_at(unit.area().lo).first == player_room ||
           object_within_margin(player, unit, player.sight().radius) || revealed_to_player(unit, 0);
}

void report_to_player(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, const scope_sink_t& scope_sink)
{
    if (unit.owner == nullptr)
        return;
    system_t& battle = *unit.owner;
    const std::shared_ptr<player_unit_t> player = battle.active_player();
    if (!player)
        return;
    logic::pc_t& controller = player->pc();
    // A set sight marker means sight by radius: every step is reported and the room rules below
    // are not reached.
    if (controller.sight_marker) {
        logic::scoped_t batch = batch_for(controller);
        object_visibility_update(batch, *player, static_cast<std::int32_t>(*controller.sight_marker), unit, 0);
        return scope_sink(std::move(batch));
    }
    const stratum::floor_t* floor = battle.floor();
    if (floor == nullptr)
        return;
    const std::int32_t player_room = floor->room_index_at(player->position()).first;
    if (player_room == -1)
        return;
    // With the player in room 3, a step from room 3 to a corridor (-1) gives false != true, a
    // crossing. A step from room 5 to room 6 gives false != false and is not reported.
    const bool crossed = (floor->room_of_cell(new_cell) == player_room) != (floor->room_of_cell(old_cell) == player_room);
    // Equal cells pass on purpose: a call without movement refreshes the unit's visibility.
    if (new_cell != old_cell && !crossed)
        return;
    logic::scoped_t batch = batch_for(controller);
    set_object_visibility(batch, unit, true, seen_from_room(*player, unit, *floor, player_room));
    batch.marker_option = 1;
    scope_sink(std::move(batch));
}

}  // namespace

void record_npc_move_state(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, const aura_callback_t& on_aura)
{
    logic::ai_t& controller = unit.ai();
    update_standing_aura(unit, controller, on_aura);
    record_contacts(unit);
    if (unit.owner != nullptr)
        logic::record_footprints(controller, static_cast<std::int32_t>(unit.owner->turn.counted), new_cell, old_cell);
    record_follow_cell(unit, controller);
    if (unit.owner != nullptr && unit.owner->floor() != nullptr)
        record_entry_exit(controller, *unit.owner->floor(), new_cell, old_cell);
}

void record_npc_move(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, bool observe,
                     const scope_sink_t& scope_sink, const aura_callback_t& on_aura)
{
    if (observe)
        report_to_player(unit, new_cell, old_cell, scope_sink);
    record_npc_move_state(unit, new_cell, old_cell, on_aura);
}

void move_npc_with_orders(act::order_list_t& orders, unit_t& unit, std::int32_t old_cell, bool observe)
{
    // The new cell is read from the unit itself, so its position must be updated before this call;
    // the old cell has to be kept by the caller.
    record_npc_move(
        unit, unit_cell(unit), old_cell, observe,
        [&orders, &unit](logic::scoped_t&& batch) {
            flush_scope_for_npc_move(orders, std::move(batch), unit.serial, false);
        },
        [&orders, &unit](bool on) { push_change_aura_order(orders, unit, on, false); });
}

}  // namespace rothmel::battle::unit
