/*
 * Blanks the explored map and queues the suborders that bring the presentation in line with it.
 * The refusals come first, so a refused use leaves the map and the traps as they were. After them
 * the reveal options and the map knowledge are reset, then the markers, the newly hidden traps and
 * the log line go into the order. The game state in the system is changed at once, while the
 * suborders carry the serials for display.
 */
#include "battle/logic/actions/map_forgetting.h"

#include <memory>

#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/order_emission.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kMapKeptEvent = 14;
constexpr std::int32_t kMapForgottenLine = 112;
constexpr std::int32_t kWholeMapBit = 0x01;
// Byte 0x47 of a trap's record: the trap may be hidden again.
constexpr std::size_t kTrapHidingOffset = 0x47;
constexpr std::uint8_t kHidesAgain = 0x01;
// The explored-map flags forgetting leaves alone.
constexpr std::uint8_t kLastingMapFlags = 0xC0;

}  // namespace

bool forget_map_t::global_before_compute(target_list&)
{
    // Tested before the first use of system, which the rest of the method and its helpers
    // dereference unchecked.
    if (trap_use_without_targets(skill_use) || system == nullptr)
        return false;
    unit::unit_t& forgetter = *user->unit;
    // A floor with this setting keeps its map. The event is added just for a trap use whose user
    // is on the player's side; otherwise the refusal is silent.
    if ((system->explored_map.floor_settings & explored_map_t::kUnforgettable) != 0) {
        if (trap_use(skill_use) && player_side(forgetter))
            add_event(order->user, kMapKeptEvent);
        return false;
    }
    clear_floor_reveal_options(dungeon_instance().for_update());
    reset_map_knowledge();
    const std::int32_t detected = system->marker_masks.combined;
    // The set decides the suborder: with no objects to update the detection mask is sent alone,
    // otherwise mask and serials travel together and the set is moved into the suborder.
    std::set<std::int32_t> objects = marker_objects();
    if (objects.empty())
        push_effect_order(*order, std::make_unique<act::update_detect_so>(detected));
    else
        push_effect_order(*order, std::make_unique<act::reset_marker_t>(true, detected, std::move(objects)));
    // hide_traps runs once, before the first pass, and has already changed the traps' state; the
    // loop queues one suborder for each serial it returned.
    for (const std::int32_t trap : hide_traps())
        push_effect_order(*order, std::make_unique<act::ignite_actor_t>(trap, false, false));
    push_kind4_line(*order, bttext_plain_text(kMapForgottenLine, 0));
    queue_pending_unit(user->unit);
    note_player_trap_use(*order, skill_use, forgetter);
    return true;
}

void forget_map_t::reset_map_knowledge()
{
    explored_map_t& explored = system->explored_map;
    // Keeps the top two bits and clears the rest: 0xC5 becomes 0xC0.
    explored.flags &= kLastingMapFlags;
    explored.cells.clear();
    explored.map_known = 0;
    // The radar starts over from the floor; without a display only the cells' marks change.
    stratum::floor_t* floor = system->floor_holder.floor.get();
    if (floor == nullptr)
        return;
    floor->reset_minimap();
    floor->map().RedrawMask();
    // Done after the minimap reset, so that a detection that is still active has its marks on the
    // fresh radar.
    if ((system->marker_masks.combined & kWholeMapBit) != 0)
        floor->mark_all_cells();
}

std::set<std::int32_t> forget_map_t::marker_objects() const
{
    std::set<std::int32_t> objects;
    for (const auto& entry : system->lowers.entries())
        objects.insert(static_cast<std::int32_t>(entry.object->serial));
    // Null units are skipped. A serial met in both lists is stored once, as the result is a set.
    for (const auto& [serial, unit] : system->units)
        if (unit != nullptr && unit->free_target())
            objects.insert(static_cast<std::int32_t>(serial));
    return objects;
}

std::vector<std::int32_t> forget_map_t::hide_traps()
{
    std::vector<std::int32_t> hidden;
    for (const auto& entry : system->lowers.entries()) {
        auto* trap = dynamic_cast<unit::ltrap_t*>(entry.object.get());
        // The order of the tests matters: the cast and the record must hold before the byte is
        // read from it, and the sight rule is asked last, for traps that could be hidden.
        if (trap == nullptr || trap->record == nullptr ||
            (fields::read_at<std::uint8_t>(*trap->record, kTrapHidingOffset) & kHidesAgain) == 0 ||
            keeps_trap_revealed(*trap))
            continue;
        trap->state.ext = true;
        hidden.push_back(static_cast<std::int32_t>(trap->serial));
    }
    return hidden;
}

// The trap whose use this is stays in sight: the use's origin, or, for a trap's use that names no
// origin, a trap under the user.
bool forget_map_t::keeps_trap_revealed(const unit::object_t& trap) const
{
    // An origin that no longer exists locks to null, and the cast of null is null, so the area
    // rule below decides. When the origin is a trap, that trap alone stays in sight, even if
    // another one lies under the user.
    const std::shared_ptr<unit::object_t> origin = skill_use != nullptr ? skill_use->origin.lock() : nullptr;
    if (dynamic_cast<const unit::ltrap_t*>(origin.get()) != nullptr)
        return origin.get() == &trap;
    return trap_use(skill_use) && cells_overlap(trap.area(), user->unit->area());
}

}  // namespace rothmel::battle::logic
