// Saved battle objects from untrusted bytes: restored into a battle, relinked, saved, and the
// saved form restored again, over a small unit table of the player, a companion, an enemy, an
// item and a trap.
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/fuzz_tables.h"
#include "battle/unit/battle_restore.h"

namespace {

using namespace rothmel;

void install_unit_table() { fuzz::install_object_unit_table("rothmel_battle_objects_fuzz"); }

std::vector<std::uint8_t> save(const battle::system_t& system)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    battle::unit::save_objects(system, root);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

void restore(battle::system_t& system, const std::uint8_t* data, std::size_t size)
{
    document_value_t root;
    const std::uint8_t* cursor = data;
    parse_tagged_document(root, cursor, data + size, false);
    battle::unit::restore_battle(system, root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_unit_table();
    stratum::set_current_floor_size(64, 64);
    battle::system_t first;
    restore(first, data, size);
    const std::vector<std::uint8_t> saved = save(first);
    battle::system_t second;
    restore(second, saved.data(), saved.size());
    // Everything saved came from a restored object, so all of it restores again.
    if (second.units.size() != first.units.size() || second.lowers.entries().size() != first.lowers.entries().size())
        __builtin_trap();
    return 0;
}
