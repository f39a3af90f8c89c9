/*
 * Keeps the records of one battle in step with each other: units by serial, the index of the cells
 * they cover, and the revision number that tells readers the set has changed. Units should join
 * and leave through add_unit and remove_unit, since writing to the map directly would leave the
 * index and the revision behind. The rest hands out serials, orders skills handed over for later,
 * combines the marker masks, and finds the active player and living bosses.
 */
#include "battle/battle_system.h"

#include <algorithm>

#include "battle/logic/actions/condition_hooks.h"
#include "battle/logic/targeting/targeting_hooks.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

system_t::system_t()
{
    logic::fill_targeting_hooks(hooks);
    logic::fill_condition_hooks(hooks);
    // Works on the battle it is given and captures nothing, so the hook holds no pointer to this
    // object.
    hooks.release_pending_record.set([](system_t& battle) { battle.pending_held.reset(); });
}

namespace {

constexpr serial_t kSerialBase = 0x20000000u;
constexpr std::uint32_t kSerialMask = 0x00FFFFFFu;
constexpr std::size_t kDifficultyFlagsOffset = 192;

// The heap's order: a later entry comes after.
bool handover_after(const handover_entry_t& a, const handover_entry_t& b)
{
    // The standard heap keeps its greatest entry in front, so the comparison is reversed to bring
    // the smallest priority there. Priorities 2, 1, 1 pushed in that order come out as the second,
    // the third, then the first.
    return a.priority != b.priority ? a.priority > b.priority : a.arrival > b.arrival;
}

}  // namespace

void system_t::push_handover(handover_entry_t entry)
{
    // Overwrites whatever arrival the caller set; the order among equal priorities rests on this
    // counter.
    entry.arrival = handover_arrivals++;
    handover_heap.push_back(entry);
    std::push_heap(handover_heap.begin(), handover_heap.end(), handover_after);
}

std::optional<handover_entry_t> system_t::pop_handover()
{
    if (handover_heap.empty())
        return std::nullopt;
    // Moves the first entry to the back, where it can be taken off; it needs the same comparison
    // as the push.
    std::pop_heap(handover_heap.begin(), handover_heap.end(), handover_after);
    const handover_entry_t first = handover_heap.back();
    handover_heap.pop_back();
    return first;
}

void log_unset_hook(std::string_view name)
{
    log_line_t("battle/battle_hooks", __LINE__, log_line_t::warning) << name << " is not filled yet";
}

bool marker_masks_t::set_player_mask(std::int32_t mask)
{
    if (mask == player)
        return false;
    player = mask;
    const std::int32_t before = combined;
    recombine();
    // Reports the combination, not the player's own mask: going from 1 to 3 while a fixed word
    // already holds 2 leaves it at 3 and returns false.
    return combined != before;
}

void marker_masks_t::recombine()
{
    // Rebuilt from nothing, so bits whose source is gone disappear. Call it after changing the
    // fixed words or the timed detections.
    combined = player;
    for (const std::int32_t word : fixed)
        combined |= word;
    for (const timed_detection_t& detection : timed)
        combined |= static_cast<std::int32_t>(detection.bits);
}

std::int32_t& valet_roster_version()
{
    static std::int32_t version = 0;
    return version;
}

serial_t system_t::take_serial()
{
    // Every one of the 2^24 serials in use cannot happen in a battle; the bound keeps the loop finite.
    for (std::uint32_t tries = 0; tries <= kSerialMask; ++tries) {
        // The counter moves on even when the serial is taken. A counter of 0x01000005 has wrapped
        // and gives 0x20000005 again, which is skipped while a unit or floor object still holds
        // it.
        const serial_t serial = kSerialBase | (object_counter++ & kSerialMask);
        if (!serial_in_use(serial))
            return serial;
    }
    return kSerialBase | (object_counter++ & kSerialMask);
}

bool system_t::has_step_request()
{
    while (!boss_units.empty()) {
        const std::shared_ptr<unit::unit_t> boss = boss_units.back().lock();
        if (boss && boss->stored_hp() >= 1.0)
            return true;
        // A dropped boss is not looked at again, so healing it later does not bring it back into
        // this answer.
        boss_units.pop_back();
    }
    return false;
}

bool system_t::serial_in_use(serial_t serial) const { return units.count(serial) != 0 || lowers.find(serial); }

std::shared_ptr<unit::unit_t> system_t::find_unit(serial_t serial) const
{
    const auto found = units.find(serial);
    return found != units.end() ? found->second : nullptr;
}

void system_t::add_unit(const std::shared_ptr<unit::unit_t>& unit)
{
    if (!unit)
        return;
    units[unit->serial] = unit;
    unit_cells.add(*unit, unit->owner == this);
    bump_units_revision();
}

void system_t::remove_unit(serial_t serial)
{
    // An unknown serial changes nothing, so the revision moves only for a real removal.
    if (units.erase(serial) == 0)
        return;
    unit_cells.remove(serial);
    bump_units_revision();
}

void system_t::unit_moved(const unit::unit_t& unit)
{
    unit_moves.note(unit);
    // Compares the object as well as the serial: a unit not yet added, or one replaced under the
    // same serial, must not refile the registered one. Its move is noted either way.
    if (const auto found = units.find(unit.serial); found != units.end() && found->second.get() == &unit)
        unit_cells.moved(unit);
}

void system_t::bump_units_revision()
{
    // On wrapping from 0xFFFFFFFF it skips 0, which stays reserved for a battle whose units have
    // never changed.
    if (++units_revision == 0)
        units_revision = 1;
}

std::shared_ptr<unit::player_unit_t> system_t::active_player()
{
    // A cached unit is returned while anything keeps it alive, even after it has left the units,
    // so whoever replaces the player must also set the cache.
    if (auto player = active_player_cache.lock())
        return player;
    for (const auto& [serial, unit] : units)
        if (unit::friendly_byte(unit->sides) & unit::kPlayerSide) {
            // The first unit with the player's bit decides: if it is no player_unit_t, the cast
            // gives null and the search ends there.
            auto player = std::dynamic_pointer_cast<unit::player_unit_t>(unit);
            active_player_cache = player;
            return player;
        }
    return nullptr;
}

serial_t system_t::active_player_serial()
{
    const auto player = active_player();
    return player ? player->serial : 0;
}

std::uint32_t system_t::difficulty_flags() const
{
    return difficulty != nullptr ? fields::read_at<std::uint8_t>(*difficulty, kDifficultyFlagsOffset) : 0;
}

}  // namespace rothmel::battle
