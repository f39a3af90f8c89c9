/*
 * Gives tests a log file under a temporary data folder and reads it back as bytes or as UTF-16.
 * The path helper does the one-time set-up on first use, so resetting and reading both go through
 * it.
 */
#include "log_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"

namespace rothmel::testing {

namespace {

std::u16string LogPath()
{
    static const bool ready = [] {
        std::string folder = std::string(::testing::TempDir()) + "log_home_XXXXXX";
        // mkdtemp replaces the X's in place; the variable has to be set before the name tables and
        // the log start below.
        setenv("XDG_DATA_HOME", mkdtemp(folder.data()), 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2_second");
        // Lines logged by earlier tests were held for the log's start: they go into this first file.
        return StartDebugLogFile();
    }();
    (void)ready;
    return GetLogFilePath();
}

}  // namespace

void ResetLogFile()
{
    ASSERT_FALSE(LogPath().empty());
    ASSERT_TRUE(StartDebugLogFile());
}

std::string ReadLogFile()
{
    std::vector<std::uint8_t> data;
    platform::ReadFileContents(LogPath(), data);
    return std::string(data.begin(), data.end());
}

std::u16string ReadLogText()
{
    const std::string bytes = ReadLogFile();
    std::u16string text;
    // Starts at 2 to skip the mark. The low byte comes first, so 61 00 gives u'a'; an odd last
    // byte is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

}  // namespace rothmel::testing
