// Any file as the global game data file: the memory variables written into it, one and all, and
// read back into the script variables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"
#include "script/bindings/memory_variables.h"
#include "script/host/script_variables.h"
#include "system/saves/global_data.h"
#include "system/saves/save_game.h"

namespace {

// A writable folder of its own, with two memory variables set.
std::filesystem::path GlobalDataFile()
{
    static const std::filesystem::path file = [] {
        char pattern[] = "/tmp/global_data_fuzz_XXXXXX";
        const char* root = ::mkdtemp(pattern);
        ::setenv("XDG_DATA_HOME", root != nullptr ? root : "/tmp", 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        debugLogEnabled = 0;
        _AddMemoryVerName("Lamp");
        _AddMemoryVerName("Gold");
        SetVar("Lamp", 3);
        SetVar("Gold", 40);
        const std::filesystem::path path(rothmel::platform::ToHostPath(rothmel::saves::Slots().GlobalDataFileName()));
        std::filesystem::create_directories(path.parent_path());
        return path;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = GlobalDataFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    rothmel::saves::_RedefinitionMemoryVar("Gold");
    rothmel::saves::_RedefinitionMemoryVar(std::nullopt);
    LoadMemoryVariables();
    return 0;
}
