// Small game tables the battle fuzz targets write into a program folder of their own: unit
// records of a type with 120 HP, and a table image written in the engine's table format.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "base/file_names.h"
#include "platform/fs.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::fuzz {

inline info::unitinf_t unit_record(std::int32_t id, std::int32_t type)
{
    info::unitinf_t record;
    std::memset(&record, 0, sizeof record);
    record.id = id;
    record.type = type;
    fields::write_at<std::int32_t>(record, 16, 1);
    fields::write_at<float>(record, 44, 120.0f);
    return record;
}

inline void put_u32(std::ofstream& out, std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }

// data/<name>.dat under the folder: the records, sorted by id by the caller.
template <class Record, std::size_t N>
void write_table(const std::filesystem::path& folder, const char* name, const Record (&records)[N])
{
    std::filesystem::create_directories(folder / "data");
    std::ofstream out(folder / "data" / (std::string(name) + ".dat"), std::ios::binary | std::ios::trunc);
    out.write("FLD1", 4);
    put_u32(out, static_cast<std::uint32_t>(16 + sizeof records));
    put_u32(out, sizeof(Record));
    put_u32(out, static_cast<std::uint32_t>(N));
    out.write(reinterpret_cast<const char*>(records), sizeof records);
}

// A folder under the temporary one named for the target and this process, removed when the
// program ends: fuzzing jobs and test runs of other checkouts side by side never read each
// other's tables.
class own_folder_t {
public:
    explicit own_folder_t(const std::string& name)
        : root(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "data");
    }
    ~own_folder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    own_folder_t(const own_folder_t&) = delete;
    own_folder_t& operator=(const own_folder_t&) = delete;

    const std::filesystem::path root;
};

inline void use_program_folder(const std::filesystem::path& folder)
{
    const std::string text = folder.string();
    platform::SetProgramFolder(std::u16string(text.begin(), text.end()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
}

// Once per process: a unit table of the player, a companion, an enemy, an item and a trap in a
// folder of the target's own, used as the program folder.
inline void install_object_unit_table(const std::string& folder_name)
{
    static const own_folder_t own(folder_name);
    static const bool installed = [] {
        const std::filesystem::path& root = own.root;
        const info::unitinf_t records[] = {unit_record(0x21000001, 0), unit_record(0x21000002, 1),
                                           unit_record(0x21000101, 0), unit_record(0x21000202, 6),
                                           unit_record(0x21000301, 4)};
        write_table(root, "btUnit", records);
        use_program_folder(root);
        return true;
    }();
    (void)installed;
}

}  // namespace rothmel::fuzz
