// A save's game data from untrusted bytes, over the demo's own tables: read as a loaded game
// reads it, its battle checked and rebuilt into a new battle (its floor headless), written
// again, and that backup rebuilt once more into a battle that lists the same objects on a floor
// of the same size. The seeds are real saves of the caves' floors (battletool setup).
#include <cstdint>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "battle/backup_rebuild.h"
#include "platform/fs.h"
#include "zentlib/store/save_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    debugLogEnabled = 0;
    static const bool installed = [] {
        const std::string stage = ROTHMEL_DEMO_STAGE;
        platform::SetProgramFolder(std::u16string(stage.begin(), stage.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return true;
    }();
    (void)installed;
    if (!ReadGameDataSections(data, data + size) || battle_bytes().empty())
        return 0;
    battle::system_t first;
    if (!fuzz::rebuild(first, std::exchange(battle_bytes(), {})))
        return 0;
    // What the game wrote it reads back whole.
    if (!fuzz::rebuilds_alike(first))
        __builtin_trap();
    return 0;
}
