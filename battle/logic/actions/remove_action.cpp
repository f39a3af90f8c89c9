/*
 * Clears chosen floor objects once per action, then hides hit units one by one. The global step
 * gathers the serials of removable objects, erases them from the system's index, and pushes one
 * erase order and an optional log line. The per-target step reads the same first parameter word,
 * whose vanish bit decides whether a unit may be hidden.
 */
#include "battle/logic/actions/remove_action.h"

#include <memory>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kVanishBit = 0x02;
constexpr std::int32_t kTrapsOfKind4 = 0x08;
constexpr std::int32_t kTrapsOfKind5 = 0x10;
constexpr std::int32_t kItems = 0x20;
constexpr std::int32_t kZoneSubtype = 5;

// Whether the flags clear objects of the record type: kinds 3 and 12 never, 4 and 5 by their
// bits, items (6 to 11) by theirs, other objects always.
bool chosen(std::int32_t type, std::int32_t flags)
{
    if (type == 3 || type == 12)
        return false;
    if (type == 4)
        return (flags & kTrapsOfKind4) != 0;
    if (type == 5)
        return (flags & kTrapsOfKind5) != 0;
    if (type >= 6 && type <= 11)
        return (flags & kItems) != 0;
    return true;
}

bool zone_trap(unit::lower_t& object)
{
    // The index holds lower objects of several classes, so the cast lets through just traps, and
    // the record is tested before its subtype is read.
    const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
    return trap != nullptr && trap->record != nullptr && trap->record->word_20 == kZoneSubtype;
}

}  // namespace

bool remove_t::global_before_compute(target_list&)
{
    if (system == nullptr)
        return true;
    const bool user_on_zone = on_kind5_object(*user);
    const stratum::horizontal_t user_cell = user->unit->position();
    const std::int32_t flags = param_word(0);
    std::vector<std::int32_t> removed;
    // A copy: the zone test below may sort the index again.
    const std::vector<unit::lower_cell_index_t::entry_t> entries = system->lowers.entries();
    for (const unit::lower_cell_index_t::entry_t& entry : entries) {
        if (!entry.object || entry.object->record == nullptr || !chosen(entry.object->record->type, flags))
            continue;
        const stratum::horizontal_t cell = entry.object->position();
        // A user on a zone trap clears just the objects in its own cell, the trap included if its
        // kind is chosen. Otherwise a cell holding a zone trap protects everything in it.
        const bool removable = user_on_zone ? cell == user_cell
                                            : !system->lowers.any_at(stratum::to_grid_no(cell), zone_trap);
        if (removable)
            removed.push_back(static_cast<std::int32_t>(entry.object->serial));
    }
    // Erasing waits until the scan is over, so a zone trap still protects its cell while later
    // objects are tested. The list is moved into the order afterwards, so this loop has to come
    // first.
    for (const std::int32_t serial : removed)
        system->lowers.erase_entries_with_key(static_cast<serial_t>(serial));
    if (!removed.empty())
        push_erase_actors_order(*order, std::move(removed));
    // The second parameter word is a message id, with 0 for none. The line is shown even when no
    // object was removed.
    if (param_word(1) != 0) {
        const bttext_message_t message = bttext_plain_text(param_word(1), 0);
        if (!message.text.empty())
            push_show_log_shared<5>(*order, log_text_t(std::u16string_view(message.text)));
    }
    return true;
}

bool remove_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    const unit::unit_t& unit = *target.unit;
    // Units below 1 HP, units with any friendly bit and units with hostility bit 0x02 stay in
    // view, as does everyone when the vanish bit is clear.
    if (hit_state(*subject) < kHit || (param_word(0) & kVanishBit) == 0 || unit.stored_hp() < 1.0 ||
        unit::friendly_byte(unit.sides) != 0 || (unit::hostile_byte(unit.sides) & 0x02) != 0)
        return false;
    subject->down_mark = act::kVanishMark;
    append_suborder(*order, std::make_unique<act::hide_actor_t>(static_cast<std::int32_t>(unit.serial), nullptr,
                                                                 false, true, true));
    return true;
}

}  // namespace rothmel::battle::logic
