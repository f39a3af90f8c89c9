// A saved battle's backup from untrusted bytes: checked, rebuilt into a new battle (its floor
// headless), written again, and that backup rebuilt once more into a battle that lists the same
// objects on a floor of the same size.
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "battle/backup_rebuild.h"
#include "battle/fuzz_tables.h"
#include "dungeon/floor.h"

namespace {

using namespace rothmel;

void install_unit_table() { fuzz::install_object_unit_table("rothmel_battle_backup_fuzz"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_unit_table();
    stratum::set_current_floor_size(64, 64);
    battle::system_t first;
    if (!fuzz::rebuild(first, std::vector<std::uint8_t>(data, data + size)))
        return 0;
    // What the game wrote it reads back whole.
    if (!fuzz::rebuilds_alike(first))
        __builtin_trap();
    return 0;
}
