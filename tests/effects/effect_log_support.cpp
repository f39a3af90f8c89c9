/*
 * Gives the effect tests a debug log of their own in a temporary folder and reads it back as text
 * to search. Both resetting and reading make sure the folder is prepared first, which happens once
 * per process.
 */
#include "effect_log_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "platform/fs.h"

namespace rothmel::test {
namespace {

void PrepareScratchFolder()
{
    static const bool prepared = [] {
        // Must be a writable string, because mkdtemp puts the real name in place of the X
        // characters.
        std::string pattern = std::string(::testing::TempDir()) + "effects_XXXXXX";
        const std::filesystem::path made = mkdtemp(pattern.data());
        setenv("XDG_DATA_HOME", (made / "home").c_str(), 1);
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2_second");
        return true;
    }();
    (void)prepared;
}

}  // namespace

void ResetEffectLog()
{
    PrepareScratchFolder();
    StartDebugLogFile();
}

std::string EffectLogText()
{
    PrepareScratchFolder();
    std::vector<std::uint8_t> data;
    platform::ReadFileContents(GetLogFilePath(), data);
    std::string text;
    // Skips the first two bytes, then joins low and high byte: 41 00 becomes 'A'. An odd last byte
    // is dropped.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

std::size_t CountInLog(const std::string& text)
{
    const std::string log = EffectLogText();
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
}

}  // namespace rothmel::test
