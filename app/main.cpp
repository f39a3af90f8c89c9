// Entry point of the game. For now it brings up the file layer: the file-name tables, the
// emptied debug log with its header lines, and the archives of the program folder; then it
// unmounts them and ends.
#include <ctime>

#include "app/startup.h"
#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "platform/fs.h"

namespace {

void WriteLogHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const bool haveLocal = localtime_r(&now, &local) != nullptr;
    if (!haveLocal)
        gmtime_r(&now, &local);
    DebugPrintf("%s", FormatLogTimeLine(local, haveLocal, haveLocal ? local.tm_gmtoff / 60 : 0).c_str());
    DebugPrintfW(u"ExecutePath:     %s", rothmel::platform::GetProgramFilePath().c_str());
    DebugPrintfW(u"WritePath:       %s", CreateSaveFileName(0, u"").c_str());
    DebugPrintfW(u"LogPath:         %s", GetLogFilePath());
}

}  // namespace

int main()
{
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    SaveFile(GetLogFilePath(), nullptr, 0, false);
    char16_t pattern[514];
    CopyAnsiToWideName(pattern, "*.pak");
    MountArchives(CreateFileName(0, pattern));
    WriteLogHeader();
    UnmountArchives();
    CloseArchiveEvents();
    return 0;
}
