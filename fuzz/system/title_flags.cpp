// Any bytes as the gallery's name file, balloon file and flag file (split by the first two
// bytes): loading, marking names, opening everything and saving the flag file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"
#include "system/title/title_flags.h"

namespace {

constexpr int kFlagNumber = 950;

std::filesystem::path FlagFile()
{
    // The folder, environment and name tables are set up once, on the first call. Later inputs get
    // the same path and overwrite the one file.
    static const std::filesystem::path file = [] {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        // It returns null on failure, and /tmp then serves as the root.
        char pattern[] = "/tmp/title_flags_fuzz_XXXXXX";
        const char* root = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", root != nullptr ? root : "/tmp", 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        debugLogEnabled = 0;
        const std::filesystem::path path(rothmel::platform::ToHostPath(CreateSaveFileName(1, kFlagNumber)));
        std::filesystem::create_directories(path.parent_path());
        return path;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = FlagFile();
    // Below two bytes, size - 2 would wrap around to a huge value.
    if (size < 2) return 0;
    // Each length byte counts units of eight, capped by what is left. With size 100 and leading
    // bytes 2 and 3, names take 16 bytes, balloons 24 and the flag file the remaining 58.
    const std::size_t names = std::min<std::size_t>(size - 2, std::size_t{data[0]} * 8);
    const std::size_t balloons = std::min<std::size_t>(size - 2 - names, std::size_t{data[1]} * 8);
    const std::uint8_t* rest = data + 2;
    ResetTitleFlagData();
    TitleFlagData().scramble_code = 0x5EC2E7A1u;
    ReadTitleNames({rest, names});
    ReadTitleBalloons({rest + names, balloons});
    const std::size_t flagBytes = size - 2 - names - balloons;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the load below.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(rest + names + balloons), static_cast<std::streamsize>(flagBytes));
    LoadTitleFlagData(kFlagNumber);
    // Loops over a copy, so the views into each entry stay valid even if setting a flag changes
    // the list.
    for (const std::string& entry : std::vector<std::string>(TitleFlagData().entry_names)) {
        for (const std::string_view name : SplitEntryNames(entry)) {
            SetMeFlag(name, true);
            CheckFlag(name);
        }
    }
    CheckFullCompFlag();
    SetFullCompFlag(true);
    ResetTitleFlagData();
    return 0;
}
