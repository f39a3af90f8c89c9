// Where the party stands in the dungeon's floor table (game variables 6, 7, 18, 22 and 33), the
// floor word's parts, the floors' names, and the loading of the current floor's stratum into the
// battle.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/battle_system.h"

namespace rothmel {
namespace draw {
class container_t;
}
namespace advancer {
class container_t;
}
}  // namespace rothmel

namespace rothmel::battle {

// The floor record's fields the battle reads (160-byte records): the level at 4, the floor word
// at 12, the generator id at 16 (a sized room's sides as two 16-bit values over the same bytes)
// and the field's name at 20 (16 bytes, NUL-terminated unless full).
std::int32_t floor_record_level(const info::floorinf_t& record);
std::uint32_t floor_record_word(const info::floorinf_t& record);
std::int32_t floor_record_generator(const info::floorinf_t& record);
std::int32_t floor_room_width(const info::floorinf_t& record);
std::int32_t floor_room_height(const info::floorinf_t& record);
std::string floor_field_name(const info::floorinf_t& record);

// Floor types (bits 16-23 of the floor word) and flags (bits 24-31).
enum floor_type_t : std::uint32_t { kFloorNormal = 0, kFloorMonster, kFloorRest, kFloorBoss, kFloorEvent, kFloorRescue };
inline constexpr std::uint32_t kFloorPreBoss = 0x02u;
inline constexpr std::uint32_t kFloorNoRest = 0x04u;
inline constexpr std::uint32_t kFloorSizedRoom = 0x20u;

inline std::uint32_t floor_number(std::uint32_t word) { return word & 0xFFFFu; }
inline std::uint32_t floor_type(std::uint32_t word) { return (word >> 16) & 0xFFu; }
inline std::uint32_t floor_flags(std::uint32_t word) { return word >> 24; }
inline std::uint32_t with_floor_type(std::uint32_t word, std::uint32_t type)
{
    return (word & 0xFF00FFFFu) | ((type & 0xFFu) << 16);
}
inline std::uint32_t with_floor_flags(std::uint32_t word, std::uint32_t flags) { return (word & 0x00FFFFFFu) | (flags << 24); }

// Game variables of the floor position.
inline constexpr std::uint32_t kFloorWordVariable = 6;
inline constexpr std::uint32_t kFloorSerialVariable = 7;
inline constexpr std::uint32_t kFloorLevelVariable = 18;
inline constexpr std::uint32_t kMonsterTriggerVariable = 22;
inline constexpr std::uint32_t kNextFloorVariable = 33;

// Makes the record the current floor: a boss floor without the no-rest flag is entered as the
// rest before it (maze level 0, the only one the game has); true.
bool enter_floor_record(const info::floorinf_t& record);

// Moves the floor position on (the script's _BTL_NextFloor); false without a current floor or
// without a record after it.
bool next_floor(bool leave_rest, bool allow_interlude, bool make_event);

// The serial of the first floor of the floor's stage (a stage id names its own first floor), or 0.
std::int32_t find_entry_floor_serial(std::int32_t floor);

// The floor's name (the stage's name of text group 1, formatted by text 127 for marked floors),
// and the same with the floor number by the floor type's text (123 + type); none without a name.
std::optional<std::u16string> floor_name(std::int32_t serial);
std::optional<std::u16string> floor_name_with_number(std::int32_t serial);

// Whether a field name from a script or a record stays a name inside the game's data: no drive,
// no root, no "." or ".." part, printable, and short enough for a field record.
bool is_data_field_name(std::string_view name);

// Where the floor's overlays go, and what loads the field graphics of a name (none headless).
struct stratum_target_t {
    draw::container_t* draw_nodes = nullptr;
    advancer::container_t* advancers = nullptr;
    std::function<bool(const std::string& field_name)> load_field;
};

// Builds the stratum of the current floor (variables 6, 7, 18) by its type; false without a
// floor record, when the battle has a stratum already or when the build fails.
bool load_stratum(system_t& system, const stratum_target_t& target);
// The same with the record given (none: false).
bool load_stratum_of(system_t& system, const stratum_target_t& target, const info::floorinf_t* record);
// A generated map (kind 0: the generator id's rooms; 1: the id's one room; 2: a room of drawn
// size) or a sized room, each with its field; false when refused (logged).
bool load_raw_stratum(system_t& system, const stratum_target_t& target, std::int32_t kind, std::int32_t id,
                      const std::string& field_name, std::int32_t second);
bool load_room_stratum(system_t& system, const stratum_target_t& target, std::int32_t width, std::int32_t height,
                       const std::string& field_name, std::int32_t second);

}  // namespace rothmel::battle
