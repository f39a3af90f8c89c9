// A saved battle's backup from untrusted bytes: checked, rebuilt into a new battle (its floor
// headless), written again, and that backup rebuilt once more into a battle that lists the same
// objects on a floor of the same size.
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_backup.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/fuzz_tables.h"
#include "dungeon/floor.h"

namespace {

using namespace rothmel;

void install_unit_table() { fuzz::install_object_unit_table("rothmel_battle_backup_fuzz"); }

// False when the bytes are refused.
bool rebuild(battle::system_t& system, std::vector<std::uint8_t> bytes)
{
    const std::optional<battle::checked_backup_t> backup = battle::check_backup(std::move(bytes));
    if (!backup)
        return false;
    battle::stratum_builder_t builder;
    builder.generated = [&system](std::int32_t kind, std::int32_t id, const std::string& field, std::int32_t second) {
        return battle::load_raw_stratum(system, {}, kind, id, field, second);
    };
    builder.room = [&system](std::int32_t w, std::int32_t h, const std::string& field, std::int32_t second) {
        return battle::load_room_stratum(system, {}, w, h, field, second);
    };
    battle::restore_backup(system, {}, *backup, builder);
    return true;
}

std::vector<std::uint8_t> written(battle::system_t& system)
{
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    battle::write_backup(system, {}, root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_unit_table();
    stratum::set_current_floor_size(64, 64);
    battle::system_t first;
    if (!rebuild(first, std::vector<std::uint8_t>(data, data + size)))
        return 0;
    battle::system_t second;
    // What the game wrote it reads back whole: the same objects on a floor of the same size.
    if (!rebuild(second, written(first)) || second.units.size() != first.units.size() ||
        second.lowers.entries().size() != first.lowers.entries().size() ||
        (first.floor() == nullptr) != (second.floor() == nullptr) ||
        (first.floor() != nullptr && first.floor()->width() != second.floor()->width()))
        __builtin_trap();
    return 0;
}
