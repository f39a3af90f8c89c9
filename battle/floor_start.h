// What a floor shows once the script has entered and populated it: the difficulty's floor-start
// switch word, kept in the dungeon record, the bag's changes, and what the reveal byte of that
// word uncovers.
#pragma once
#include <cstdint>
#include <set>

#include "battle/battle_ids.h"

namespace rothmel::Interface {
class interface_t;
}

namespace rothmel::battle {

class system_t;

// The reveal bits, the switch word's second byte: the whole radar map, the enemies, the traps
// (unit type 3) and the items (unit types 6 to 11).
inline constexpr std::uint8_t kRevealMap = 0x01;
inline constexpr std::uint8_t kRevealEnemies = 0x02;
inline constexpr std::uint8_t kRevealTraps = 0x04;
inline constexpr std::uint8_t kRevealItems = 0x08;

// The difficulty record's switch word (0 without a record) stored in the dungeon record, the
// bag's floor-start passives applied, then the word's reveals shown: the radar map marked and
// the revealed objects' markers queued (markers only with a presentation).
void start_floor_conditions(system_t& system, Interface::interface_t* facade);

// What the reveal byte of the dungeon record's switch word shows: the radar map marked and the
// revealed objects' markers queued (markers only with a presentation). Also run by a restore,
// whose floor start is not run again.
void mark_revealed_objects(system_t& system, Interface::interface_t* facade);

// The serials whose markers the reveal byte shows: traps and items lying on the floor, and the
// enemies that are on the floor (or plain), not hidden and without the passive that hides them.
std::set<serial_t> revealed_objects(const system_t& system, std::uint8_t reveal);

}  // namespace rothmel::battle
