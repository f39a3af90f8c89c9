/*
 * Turns the difficulty's switch word into what the player sees when a floor begins.
 * start_floor_conditions stores the word in the dungeon record and mark_revealed_objects reads it
 * back from there, so a caller that skips the floor start still gets the same reveals.
 * revealed_objects gathers the serials without changing the system, and their markers go out as
 * one command.
 */
#include "battle/floor_start.h"

#include <memory>

#include "battle/battle_system.h"
#include "battle/floor_start_passives.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit.h"
#include "presentation/interface/facade.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kSwitchWordAt = 192;
constexpr std::int32_t kTrapType = 3;
constexpr std::int32_t kFirstItemType = 6;
constexpr std::int32_t kLastItemType = 11;
constexpr std::uint32_t kPlainSide = 0x01;
// Enemies with this passive keep their marker hidden.
constexpr std::int32_t kUnrevealedPassive = 85;

// The reveal bits are bits 8 to 15, so a word of 0x0500 gives 0x05, which is the map and the
// traps.
std::uint8_t reveal_byte(std::uint32_t word) { return static_cast<std::uint8_t>(word >> 8); }

bool revealed_type(std::int32_t type, std::uint8_t reveal)
{
    if (type == kTrapType)
        return (reveal & kRevealTraps) != 0;
    return type >= kFirstItemType && type <= kLastItemType && (reveal & kRevealItems) != 0;
}

bool revealed_enemy(unit::unit_t& unit)
{
    if (dynamic_cast<unit::enemy_unit_t*>(&unit) == nullptr)
        return false;
    // A unit with the plain bit in its hostile byte counts as on the floor whatever its position;
    // the others need an x of 0 or more.
    const bool on_floor = (unit::hostile_byte(unit.sides) & kPlainSide) != 0 || unit.position().x >= 0;
    return on_floor && !unit.is_hidden() && !unit.has_passive(kUnrevealedPassive);
}

}  // namespace

std::set<serial_t> revealed_objects(const system_t& system, std::uint8_t reveal)
{
    std::set<serial_t> serials;
    if ((reveal & (kRevealTraps | kRevealItems)) != 0)
        for (const auto& entry : system.lowers.entries())
            if (entry.object->record != nullptr && revealed_type(entry.object->record->type, reveal))
                serials.insert(entry.object->serial);
    if ((reveal & kRevealEnemies) != 0)
        for (const auto& [serial, unit] : system.units)
            if (unit != nullptr && revealed_enemy(*unit))
                serials.insert(serial);
    return serials;
}

void mark_revealed_objects(system_t& system, Interface::interface_t* facade)
{
    const std::uint8_t reveal = reveal_byte(floor_flag_word(dungeon_instance().get()));
    if (stratum::floor_t* floor = system.floor_holder.floor.get(); floor != nullptr && (reveal & kRevealMap) != 0)
        floor->mark_all_cells();
    const std::set<serial_t> serials = revealed_objects(system, reveal);
    if (facade == nullptr || serials.empty())
        return;
    facade->get_container()->push(facade->marker(std::set<Interface::unit_id_t>(serials.begin(), serials.end())));
}

void start_floor_conditions(system_t& system, Interface::interface_t* facade)
{
    const std::uint32_t word =
        system.difficulty != nullptr ? fields::read_at<std::uint32_t>(*system.difficulty, kSwitchWordAt) : 0;
    // The word is stored first because the last call reads it from the dungeon record. The bag's
    // changes run before the reveals, so their log lines are queued ahead of the markers.
    set_floor_flag_word(dungeon_instance().for_update(), word);
    apply_floor_start_passives(system, facade);
    mark_revealed_objects(system, facade);
}

}  // namespace rothmel::battle
