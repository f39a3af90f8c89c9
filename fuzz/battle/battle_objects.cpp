// Saved battle objects from untrusted bytes: restored into a battle, relinked, saved, and the
// saved form restored again, over a small unit table of the player, a companion, an enemy, an
// item and a trap.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "battle/battle_system.h"
#include "battle/unit/object_restore.h"
#include "platform/fs.h"
#include "zentlib/data/record_fields.h"

namespace {

using namespace rothmel;

info::unitinf_t unit_record(std::int32_t id, std::int32_t type)
{
    info::unitinf_t record;
    std::memset(&record, 0, sizeof record);
    record.id = id;
    record.type = type;
    fields::write_at<std::int32_t>(record, 16, 1);
    fields::write_at<float>(record, 44, 120.0f);
    return record;
}

void put_u32(std::ofstream& out, std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }

// A program folder whose unit table knows races 0x21000001 (the player), 0x21000002 (a
// companion), 0x21000101 (an enemy), 0x21000202 (an item) and 0x21000301 (a trap).
void install_unit_table()
{
    static const bool installed = [] {
        const std::filesystem::path root = std::filesystem::temp_directory_path() / "rothmel_battle_objects_fuzz";
        std::filesystem::create_directories(root / "data");
        const info::unitinf_t records[] = {unit_record(0x21000001, 0), unit_record(0x21000002, 1),
                                           unit_record(0x21000101, 0), unit_record(0x21000202, 6),
                                           unit_record(0x21000301, 4)};
        std::ofstream out(root / "data" / "btUnit.dat", std::ios::binary | std::ios::trunc);
        out.write("FLD1", 4);
        put_u32(out, 16 + sizeof records);
        put_u32(out, sizeof(info::unitinf_t));
        put_u32(out, static_cast<std::uint32_t>(std::size(records)));
        out.write(reinterpret_cast<const char*>(records), sizeof records);
        out.close();
        const std::string folder = root.string();
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return true;
    }();
    (void)installed;
}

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
    battle::unit::restore_objects(system, root);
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
