// The battle's backup: while a battle exists every save document carries it under "battle", and a
// loaded save keeps its bytes pending until the scene script rebuilds the battle from them (new
// serials, the same engines, so that the restored battle repeats the saved one's draws). A backup
// comes from a file: it is checked whole before anything is touched, and a broken one leaves the
// running battle and the game's store as they were.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/battle_seeds.h"
#include "battle/unit/object.h"
#include "dungeon/state_keys.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::Interface {
class implement_t;
}

namespace rothmel::battle {

class system_t;
struct defeat_drop_state_t;

// What the backup keeps besides the system: the families that gave their boss youriki, and the
// presentation's revealed markers. Either may be missing (headless battles).
struct backup_parts_t {
    defeat_drop_state_t* drops = nullptr;
    Interface::implement_t* presentation = nullptr;
};

// Writes the backup's members into an open root object; always true.
bool write_backup(system_t& system, const backup_parts_t& parts, tagged_writer_t& writer);

// A backup that passed the checks, with what the restore builds from it.
struct checked_backup_t {
    document_value_t root;
    std::vector<std::uint8_t> bytes;
    seed_words_t seeds{};
    std::optional<stratum::floor_build_t> stratum;
};

// Parses and checks the backup whole: its root is an object, "radar" fits the floor its
// "stratum" builds, "result" is a latest-result record, the stratum is one the floor builder
// makes and its field name stays in the data. None, with one log line, when it is not.
std::optional<checked_backup_t> check_backup(std::vector<std::uint8_t> bytes);

// Builds the floor of a restored stratum into the battle (the core gives its own targets);
// kind and id for a generated map, width and height for a sized room.
struct stratum_builder_t {
    std::function<bool(std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second)> generated;
    std::function<bool(std::int32_t width, std::int32_t height, const std::string& field, std::int32_t second)> room;
};

// Rebuilds a new battle from a checked backup: counters, conditions, engines, the floor, every
// unit and floor object with new serials and the references between them; the old serials'
// new ones. The presentation of the parts is not read (it comes with the floor).
unit::serial_map_t restore_backup(system_t& system, const backup_parts_t& parts, const checked_backup_t& backup,
                                  const stratum_builder_t& builder);
// The revealed markers of the backup on the units' new serials.
void restore_markers(Interface::implement_t& presentation, const checked_backup_t& backup,
                     const unit::serial_map_t& serials);

}  // namespace rothmel::battle
