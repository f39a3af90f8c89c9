// The member-name rule that the archive reader and the archive writer share.
#include "base/archive_index.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/codepage.h"
#include "platform/fs.h"
#include "tools/paktool/pak_writer.h"

namespace {

bool Decodes(const std::string& stored, std::u16string& name)
{
    return DecodePakName(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size(), CP_UTF8, name);
}

TEST(PakNames, Utf8NamesHaveOneSpellingOnly)
{
    struct Case {
        std::string stored;
        bool taken;
    };
    const Case cases[] = {
        {"plain.txt", true},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", true},   // 日本
        {"\xF0\x9F\x98\x80", true},                // a character beyond the BMP
        {"\xC0\xAF", false},                       // overlong "/"
        {"\xE0\x80\xAE", false},                   // overlong "."
        {"\xED\xA0\x80", false},                   // a surrogate
        {"\xF4\x90\x80\x80", false},               // beyond U+10FFFF
        {"cut\xE6\x97", false},
        {"..", false},
        {"a\\b", false},
        {std::string(32767, 'a'), true},
        {std::string(32768, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 16));
        std::u16string name;
        EXPECT_EQ(Decodes(c.stored, name), c.taken);
    }
}

TEST(PakNames, TheWriterRefusesWhatTheReaderWouldRefuse)
{
    paktool::pak_tree_t overlong;
    paktool::AddFile(overlong, "\xC0\xAF", {1});
    EXPECT_THROW(paktool::BuildPak(overlong), std::runtime_error);

    std::string path = "d";
    for (std::uint32_t depth = 1; depth < kPakMaxDepth; ++depth)
        path += "/d";
    paktool::pak_tree_t deepest;
    paktool::AddFolder(deepest, path);
    EXPECT_NO_THROW(paktool::BuildPak(deepest)) << "a folder at the last level the reader takes";
    paktool::AddFolder(deepest, path + "/d");
    EXPECT_THROW(paktool::BuildPak(deepest), std::runtime_error);
}

struct pak_error_case_t {
    std::uint32_t error;
    const char* text;
};

// The reader's failures each keep a reason of their own; the rest share one.
constexpr pak_error_case_t kPakErrorCases[] = {
    {ERROR_BAD_FORMAT, "not a .pak archive, or a newer version"},
    {ERROR_INVALID_DATA, "damaged archive"},
    {ERROR_HANDLE_EOF, "archive cut short"},
    {ERROR_FILE_NOT_FOUND, "file not found"},
    {ERROR_PATH_NOT_FOUND, "file not found"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {0xFFFFFFFFu, "cannot read the archive"},
    {0, "cannot read the archive"},
};

TEST(PakErrorText, NamesEachFailureOfTheReader)
{
    for (const pak_error_case_t& c : kPakErrorCases)
        EXPECT_STREQ(PakErrorText(c.error), c.text) << c.error;
}

}  // namespace
