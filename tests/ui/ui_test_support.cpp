/*
 * Points the debug log at a scratch folder once per process, before its path is first asked for,
 * then lets tests restart the log and read it back.
 */
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"

namespace rothmel::test {
namespace {

std::u16string LogPath()
{
    static const bool ready = [] {
        std::string pattern = std::string(::testing::TempDir()) + "ui_XXXXXX";
        const std::filesystem::path made = mkdtemp(pattern.data());
        setenv("XDG_DATA_HOME", (made / "home").c_str(), 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2_second");
        return true;
    }();
    (void)ready;
    return GetLogFilePath();
}

}  // namespace

void ResetDebugLog()
{
    LogPath();
    StartDebugLogFile();
}

std::string DebugLogText()
{
    std::vector<std::uint8_t> data;
    platform::ReadFileContents(LogPath(), data);
    std::string text;
    // Starts past the two-byte mark and joins low and high byte of each UTF-16 unit. Units from
    // 0x80 up become a question mark, and an odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

}  // namespace rothmel::test
