/*
 * Reads the values of the names in MemoryVariableNames from save 980 and copies them into the live
 * ScriptVariables. The file is parsed into a separate map first, and each failure returns before
 * the copy loop, so a failed load leaves the live variables as they were.
 */
#include "script/bindings/memory_variables.h"

#include "base/file_names.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "script/host/script_variables.h"
#include "zentlib/store/save_file.h"

namespace {

constexpr int kGlobalGameDataNumber = 980;

}  // namespace

bool LoadMemoryVariables()
{
    const std::u16string path = CreateSaveFileName(1, kGlobalGameDataNumber);
    std::uint32_t attributes = 0;
    if (path.empty() || rothmel::platform::GetFileAttributes(path, attributes) != 0)
        return false;
    rothmel::save_point_t point;
    if (!rothmel::ReadSaveFile(path, rothmel::platform::GetThreadCodePage(), point) || point.data.empty())
        return false;
    // The data block starts with the script chunk, whose header gives its own length.
    ScriptVariableMap stored;
    if (!Script::SetData(stored, point.data.data(), point.data.size()))
        return false;
    for (const std::string& name : MemoryVariableNames) {
        const auto found = stored.find(name);
        // A name the file lacks gets a fresh slot, so an old live value does not survive the load.
        ScriptVariables[name] = found != stored.end() ? found->second : ScriptVariableSlot{};
    }
    return true;
}
