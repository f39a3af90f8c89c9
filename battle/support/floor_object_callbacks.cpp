/*
 * Tests and gathers floor objects and items one at a time, passing results out through reference
 * arguments. Where a function both collects and returns a bool, true marks an object that settles
 * the question, while the pure collectors return false throughout. Traps share one piece of state,
 * state.ext, which is set while a trap is hidden; ignite_hidden_trap clears it, and the trap
 * counts, obstacle test and remembered set read it.
 */
#include "battle/support/floor_object_callbacks.h"

#include <algorithm>
#include <cstdlib>

#include "battle/act/actor_suborders.h"
#include "battle/logic/controllers.h"
#include "battle/support/order_emission.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/standing_aura.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

const unit::ltrap_t* as_trap(const unit::lower_t& object)
{
    return dynamic_cast<const unit::ltrap_t*>(&object);
}

bool record_is(const unit::lower_t& object, std::int32_t type, std::int32_t word_20)
{
    return object.record != nullptr && object.record->type == type && object.record->word_20 == word_20;
}

std::int32_t record_type(const unit::lower_t& object)
{
    return object.record != nullptr ? object.record->type : 0;
}

// The flags are read at byte 68 of the record, so this depends on the record's layout. An object
// without a record has no flags.
std::uint32_t record_flags(const unit::lower_t& object)
{
    return object.record != nullptr ? fields::read_at<std::uint32_t>(*object.record, 68) : 0;
}

std::int64_t gap(std::int32_t a, std::int32_t b)
{
    // Widening before the subtraction keeps coordinates far apart from overflowing.
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

std::int32_t count_traps(const system_t& system, bool revealed_only)
{
    return static_cast<std::int32_t>(std::count_if(
        system.lowers.entries().begin(), system.lowers.entries().end(), [&](const auto& entry) {
            const unit::ltrap_t* trap = entry.object ? as_trap(*entry.object) : nullptr;
            // Both the class, through as_trap, and the record type must say trap, so a trap object
            // without a record is not counted.
            return trap != nullptr && record_type(*trap) == kTrapRecordType && !(revealed_only && trap->state.ext);
        }));
}

}  // namespace

bool is_trap(const unit::lower_t& object)
{
    return as_trap(object) != nullptr;
}

bool blocks_placement(const unit::lower_t& object, serial_t ignored_item)
{
    const std::int32_t type = record_type(object);
    // Only an object of type 6 to 11 with the ignored serial is let through. One without a record
    // counts as type 0 and blocks even if its serial matches.
    return !(type >= 6 && type <= 11 && object.serial == ignored_item);
}

bool is_aura_object(const unit::lower_t& object)
{
    return object.race() == unit::kAuraObjectRecord;
}

bool npc_step_obstacle_near(const unit::lower_t& object, stratum::horizontal_t cell)
{
    if (is_aura_object(object))
        return false;
    if (const unit::ltrap_t* trap = as_trap(object); trap != nullptr && trap->state.ext)
        return false;
    const stratum::horizontal_t at = object.position();
    // The larger of the two gaps counts, so the object's own cell and its eight neighbours are
    // near: from (5, 5), (6, 4) is at 1 and (7, 5) at 2.
    return std::max(gap(at.x, cell.x), gap(at.z, cell.z)) < 2;
}

bool take_zone_object(const unit::lower_t& object, const unit::lower_t*& found)
{
    if (record_type(object) == kZoneRecordType || record_is(object, kTrapRecordType, kZoneSkippedWord))
        return false;
    // Written only on success, so a refusal leaves the caller's earlier value. The pointer is
    // borrowed and must not outlive the object.
    found = &object;
    return true;
}

bool remember_revealed_trap(const unit::lower_t& object, logic::pc_t& controller)
{
    const unit::ltrap_t* trap = as_trap(object);
    if (trap == nullptr || trap->state.ext)
        return false;
    // The set is made when the first revealed trap turns up; a serial met again is stored once.
    if (!controller.remembered_objects)
        controller.remembered_objects = std::make_unique<std::set<serial_t>>();
    controller.remembered_objects->insert(trap->serial);
    return false;
}

bool is_removable_trap(const unit::lower_t& object)
{
    return is_trap(object) && object.record != nullptr && object.record->word_20 == kRemovableTrapWord;
}

bool ignite_hidden_trap(unit::lower_t& object, act::action_t& action)
{
    auto* trap = dynamic_cast<unit::ltrap_t*>(&object);
    if (trap == nullptr || !trap->state.ext)
        return false;
    // Once cleared, a second call on the same trap returns false and adds no further suborder.
    trap->state.ext = false;
    append_suborder(action, std::make_unique<act::ignite_actor_t>(static_cast<std::int32_t>(trap->serial), true, true));
    return true;
}

bool reveal_hidden_trap(unit::lower_t& object, act::action_t& action)
{
    // The ignite suborder goes in before the log line, and a trap already revealed gets neither.
    if (!ignite_hidden_trap(object, action))
        return false;
    bttext_message_t line = bttext_plain_text(kTrapRevealedText, 0);
    log_text_t text(std::u16string_view(bttext_put_object_name(line, object).text));
    show_log_push_7(action, text);
    return false;
}

bool is_same_item(const item_t& item, const item_t& captured)
{
    // Compares addresses, not contents: a copy of the captured item does not match.
    return &item == &captured;
}

bool gather_burnable_item(const item_t& item, burn_entry_t& entry)
{
    if (item.info == nullptr || item.info->race_id != kBurnableRace || item.individual() || item.stack.count <= 0)
        return false;
    // Stacks of 3 and 5 add 8 to the total and leave two entries. The entries point at the items
    // themselves, which must stay in place while the entry is used.
    entry.total += item.stack.count;
    entry.items.emplace_back(static_cast<double>(item.stack.count), &item);
    return false;
}

bool is_steal_candidate(const item_t& item, std::uint32_t flags)
{
    // With bit 0x02 set only kStealableRace qualifies; without it, anything that has info does.
    return item.info != nullptr && ((flags & 0x02u) == 0 || item.info->race_id == kStealableRace);
}

bool item_id_in_set(std::int32_t id, const std::set<std::int32_t>& ids)
{
    return ids.contains(id);
}

std::int32_t ignited_trap_count(const system_t& system)
{
    // Counts each trap whose hidden flag is clear, however it came to be so.
    return count_traps(system, true);
}

std::int32_t trap_count(const system_t& system)
{
    return count_traps(system, false);
}

std::int32_t distance_to_player(system_t& system, const unit::unit_t& unit)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    // Without an active player the distance is 0, which a nearness check would take as close.
    return player ? area_distance(player->area(), unit.area()) : 0;
}

bool gather_pickup_item(unit::lower_t& object, std::vector<std::shared_ptr<unit::litem_t>>& items, bool& blocked)
{
    if (auto* item = dynamic_cast<unit::litem_t*>(&object)) {
        // shared_from_this needs the object to be held by a shared_ptr already, and the list then
        // shares its ownership.
        items.push_back(std::static_pointer_cast<unit::litem_t>(item->shared_from_this()));
        return false;
    }
    if ((record_flags(object) & kPassedOverObject) != 0)
        return false;
    // Set here but never cleared, so the caller has to start it as false. An object that has no
    // record also ends up here, having no flag to pass it over.
    blocked = true;
    return true;
}

}  // namespace rothmel::battle
