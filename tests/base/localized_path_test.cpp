/*
 * Checks the file layer that finds a file by language, on disk or in mounted archives, and then
 * loads or decodes it. A marker in a path stands for the language folder; resolving it tries the
 * current language, the neutral path and en-US and takes the first that exists. Loose files win
 * over archive members. Language, program folder, mounts and log are state shared between calls,
 * so a test sets the language and mounts its archives before it loads through them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/file.h"
#include "base/file_names.h"
#include "base/file_test_support.h"
#include "base/localized_path.h"
#include "tools/paktool/pak_writer.h"

namespace files_test {
namespace {

using ::testing::HasSubstr;

class LocalizedFiles : public FileLayerTest {
protected:
    std::u16string Marked(const std::string& suffix) const
    {
        return programWide() + u"\\" + std::u16string(kLocalizeMarker) + Wide(suffix);
    }

    // Gives "<null>" for a failed load, so that it cannot be mistaken for an empty file. A maximum
    // of 0 sets no limit.
    std::string Load(const std::u16string& path, std::uint32_t maximum = 0)
    {
        std::uint32_t size = 0;
        const local_bytes_t data = LoadFile(path, &size, maximum);
        return data ? std::string(reinterpret_cast<const char*>(data.get()), size) : "<null>";
    }

    int Mount() { return MountArchives(programWide("*.pak")); }
};

TEST_F(LocalizedFiles, MarkerResolvesToTheFirstExistingLanguageFolder)
{
    struct Case {
        const char16_t* tag;
        std::vector<std::string> files;  // below the program folder
        std::string expected;            // relative result; "" with candidateFound false = neutral
        bool found;
    };
    // With no file at all the neutral path still comes back, but candidateFound is false. The last
    // row finds JA-JP/DATA/X.DAT although the case differs, and its result keeps the case that was
    // asked for, not the one on disk.
    const Case cases[] = {
        {u"ja-JP", {"ja-JP/data/x.dat", "data/x.dat", "en-US/data/x.dat"}, "ja-JP\\data\\x.dat", true},
        {u"ja-JP", {"data/x.dat", "en-US/data/x.dat"}, "data\\x.dat", true},
        {u"ja-JP", {"en-US/data/x.dat"}, "en-US\\data\\x.dat", true},
        {u"ja-JP", {}, "data\\x.dat", false},
        {u"en-US", {"en-US/data/x.dat", "data/x.dat"}, "en-US\\data\\x.dat", true},
        {u"en-US", {"data/x.dat"}, "data\\x.dat", true},
        {u"JA-jp", {"JA-JP/DATA/X.DAT"}, "JA-jp\\data\\x.dat", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.tag) + " " + c.expected);
        // Each row needs an empty folder, or the ja-JP file of the first row would win again in
        // the second.
        std::filesystem::remove_all(program());
        std::filesystem::create_directories(program());
        for (const std::string& file : c.files)
            WriteHostFile(program(file), "x");
        SetLanguage(c.tag);
        ResolvedPath resolved;
        std::uint32_t where = 99;
        LocalizedPathInfo info;
        info.whereFound = &where;
        ResolveLocalizedPath(resolved, Marked("data\\x.dat"), &info);
        EXPECT_EQ(resolved.path, programWide() + u"\\" + Wide(c.expected));
        EXPECT_TRUE(info.markerFound);
        EXPECT_EQ(info.candidateFound, c.found);
        if (c.found) {
            EXPECT_EQ(where, kFoundOnDisk);
        }
    }
    ResolvedPath plain;
    LocalizedPathInfo info;
    ResolveLocalizedPath(plain, u"no\\marker.dat", &info);
    EXPECT_EQ(plain.path, u"no\\marker.dat");
    EXPECT_FALSE(info.markerFound);
}

// The marker and "." components are found by their whole UTF-16 units: U+0140 shares its low
// byte with '@' and U+012E with '.', in the program folder and in member names.
TEST_F(LocalizedFiles, MarkerAndDotComponentsPastLookalikeUnits)
{
    const std::string folder = program("x\u0140@\u012E.");
    std::filesystem::create_directories(folder);
    rothmel::platform::SetProgramFolder(Wide(folder));
    paktool::pak_tree_t tree;
    paktool::AddFile(tree, "data/x.dat", Bytes("neutral x"));
    paktool::AddFile(tree, "ja-JP/data/x.dat", Bytes("japanese x"));
    paktool::AddFile(tree, "data/z.dat", Bytes("neutral z"));
    paktool::AddFile(tree, "data\u012E/y.dat", Bytes("lookalike y"));
    WriteArchive("x\u0140@\u012E./data.pak", paktool::BuildPak(tree));
    SetLanguage(u"ja-JP");
    ASSERT_EQ(MountArchives(Wide(folder) + u"\\*.pak"), 1);

    EXPECT_EQ(Load(Wide(folder) + u"\\" + std::u16string(kLocalizeMarker) + u"data\\x.dat"), "japanese x");
    EXPECT_EQ(Load(u"data\\.\\z.dat"), "neutral z");
    EXPECT_EQ(Load(u"data\u012E\\y.dat"), "lookalike y");
    // Here "data" and ".." cancel out and "." is dropped, which leaves the folder whose name ends
    // in U+012E.
    EXPECT_EQ(Load(u"data\\..\\data\u012E\\.\\y.dat"), "lookalike y");
}

// The data kind of a name finds the current language's archive member; a loose file on disk
// wins over any archive member.
TEST_F(LocalizedFiles, HostPathsNameTheLanguageVariantBelowTheProgramFolder)
{
    WriteHostFile(program("doc/Manual.pdf"), "neutral");
    WriteHostFile(program("doc/ja-JP/manual.pdf"), "japanese");
    struct Case {
        const char16_t* tag;
        std::string expected;
    };
    // CreateFileName with 3 gives a name in doc, and the language folder is found below doc, not
    // above it. English has no variant, so the neutral file is given, with the capital M it has on
    // disk although the name asked for has none.
    for (const Case& c : {Case{u"ja-JP", "doc/ja-JP/manual.pdf"}, Case{u"en-US", "doc/Manual.pdf"}}) {
        SetLanguage(c.tag);
        EXPECT_EQ(LocalizedHostPath(CreateFileName(3, u"manual.pdf")), programWide(c.expected));
    }
    EXPECT_EQ(LocalizedHostPath(u""), u"");
}

TEST_F(LocalizedFiles, LooseFilesWinOverArchiveMembers)
{
    SetLanguage(u"ja-JP");
    paktool::pak_tree_t tree;
    paktool::AddFile(tree, "DATA/A.DAT", Bytes("root a"));
    paktool::AddFile(tree, "ja-JP/DATA/A.DAT", Bytes("japanese a"));
    paktool::AddFile(tree, "en-US/DATA/A.DAT", Bytes("english a"));
    paktool::AddFile(tree, "DATA/ONLY.DAT", Bytes(std::string(10000, 'o')));
    WriteArchive("data.pak", paktool::BuildPak(tree));
    ASSERT_EQ(Mount(), 1);

    EXPECT_EQ(Load(CreateFileName(4, u"A")), "japanese a");
    // A limit cuts the result instead of failing: the member holds 10000 bytes and the first 2048
    // come back.
    EXPECT_EQ(Load(u"data\\only.dat", 2048), std::string(2048, 'o'));

    // The loose files are listed when the data set is mounted: one the game writes itself is
    // seen at once, one put there behind its back from the next mount on.
    const std::string neutral = "loose neutral a";
    ASSERT_EQ(SaveFile(programWide("data\\a.dat"), neutral.data(), neutral.size(), false), 1);
    // The place counts before the language: a neutral loose file beats even the Japanese member of
    // the archive.
    EXPECT_EQ(Load(CreateFileName(4, u"A")), "loose neutral a");
    WriteHostFile(program("ja-JP/data/a.dat"), "loose japanese a");
    EXPECT_EQ(Load(CreateFileName(4, u"a")), "loose neutral a");
    UnmountArchives();
    ASSERT_EQ(Mount(), 1);
    EXPECT_EQ(Load(CreateFileName(4, u"a")), "loose japanese a");

    ArchiveFindData found;
    std::uint32_t where = 99;
    EXPECT_EQ(FileExists(CreateFileName(4, u"only"), &found, &where), 1);
    EXPECT_EQ(where, kFoundInArchives);
    EXPECT_EQ(found.size, 10000u);
    EXPECT_EQ(FileExists(CreateFileName(4, u"nowhere")), 0);
    EXPECT_EQ(FileExistsNarrow("data\\only.dat"), 1);
}

TEST_F(LocalizedFiles, WholeFileBuffersEndInFourZeroBytes)
{
    WriteHostFile(program("empty.bin"), "");
    WriteHostFile(program("text.txt"), "abc");
    std::uint32_t size = 99;
    // An empty file is no failure: the buffer exists, size is 0 and four zero bytes follow. These
    // zeros are not counted in size, and they let text be read as a C string, as "abc" is below.
    local_bytes_t data = LoadFile(u"empty.bin", &size);
    ASSERT_TRUE(data);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(std::memcmp(data.get(), "\0\0\0\0", 4), 0);

    const FileBuffer text = LoadFileBuffer(programWide("text.txt"));
    ASSERT_TRUE(text.buffer);
    EXPECT_EQ(text.size, 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(text.buffer.get()), "abc");

    EXPECT_FALSE(LoadFileBuffer(u"missing.bin").buffer);
    // The log names the file as the host does: in the program folder, with its own separators.
    EXPECT_THAT(logSinceStart(), HasSubstr("File not found. \"" + program("missing.bin") + "\""));
    // The marker does not reach the log: no variant exists, so the neutral path data/gone/x.bin is
    // named.
    EXPECT_FALSE(LoadFile(u"data\\@LOCALIZAE_POINT@|\\gone\\x.bin", &size));
    EXPECT_THAT(logSinceStart(), HasSubstr("File not found. \"" + program("data/gone/x.bin") + "\""));
}

// A sparse file of 4 GiB + 10 bytes (no disk cost) is refused before reading, with a limit or
// without: its size cut to 32 bits would read as 10 bytes and pass any limit.
TEST_F(LocalizedFiles, FilesPastFourGibibytesAreRefusedWhateverTheLimit)
{
    WriteHostFile(program("huge.bin"), "");
    std::filesystem::resize_file(program("huge.bin"), (std::uintmax_t{1} << 32) + 10);
    // 0 sets no limit. A limit of 2048 merely cut only.dat above, but a file of this size is
    // refused even when just 100 bytes are wanted.
    for (const std::uint32_t maximum : {0u, 100u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(maximum);
        std::uint32_t size = 99;
        EXPECT_FALSE(LoadFile(u"huge.bin", &size, maximum));
    }
    EXPECT_THAT(logSinceStart(), HasSubstr("File too large. \"" + program("huge.bin") + "\""));
}

TEST_F(LocalizedFiles, TextFilesDecodeByMarkOrCodePageLine)
{
    const CodePageLine codePageLine{"--"};
    // The number has to be found and the next line decoded however far off the line end is, here
    // behind 100,000 letters.
    const std::string longLine = "-- codepage 65001 " + std::string(100'000, 'x') + "\n";
    struct Case {
        const char* name;
        std::string bytes;
        const CodePageLine* pattern;
        std::u16string expected;
        const char* logged;
    };
    // Texts with zero bytes are built with an explicit length, as they would otherwise end at the
    // first zero. The UTF-32 little-endian mark begins with FF FE, the whole UTF-16 mark, so two
    // bytes are not enough to tell them apart. An odd last byte is dropped. With a pattern and no
    // mark, the first line must name the code page: there is no fallback to 932, and the result is
    // empty. 4294967296 is 2^32, one more than 32 bits hold. A code page line that is accepted
    // stays in the text.
    const Case cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", nullptr, u"café", nullptr},
        {"utf-16le mark", std::string("\xFF\xFE" "h\0i\0", 6), nullptr, u"hi", nullptr},
        {"utf-16le odd byte", std::string("\xFF\xFE" "h\0i", 5), nullptr, u"h", nullptr},
        {"utf-16be mark", std::string("\xFE\xFF\0h\0i", 6), nullptr, u"hi", nullptr},
        {"utf-7 mark", "+/v8-Hi", nullptr, u"Hi", nullptr},
        {"utf-32le", std::string("\xFF\xFE\0\0h\0\0\0", 8), nullptr, u"", "Unsupported UTF-XX."},
        {"utf-32be", std::string("\0\0\xFE\xFF", 4), nullptr, u"", "Unsupported UTF-XX."},
        {"default code page", "\x93\xFA\x96\x7B", nullptr, u"日本", nullptr},
        {"code page line", " \t--codepage 65001 utf-8\r\n\xE6\x97\xA5", &codePageLine, u" \t--codepage 65001 utf-8\r\n日", nullptr},
        {"very long code page line", longLine + "\xE6\x97\xA5", &codePageLine, Wide(longLine) + u"日", nullptr},
        {"no code page line", "plain text", &codePageLine, u"", "Could not get codepage from line."},
        {"no number", "-- codepage abc\n", &codePageLine, u"", "Could not get codepage from line."},
        {"no blank before the number", "-- codepage65001\n", &codePageLine, u"", "Could not get codepage from line."},
        {"code page line below the first", "\n-- codepage 65001", &codePageLine, u"", "Could not get codepage from line."},
        {"code page out of range", "-- codepage 4294967296\n", &codePageLine, u"", "stoul argument out of range"},
        {"short file", "ab", nullptr, u"ab", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHostFile(program("text.txt"), c.bytes);
        ResolvedPath path{programWide("text.txt")};
        EXPECT_EQ(LoadTextFile(path, 932, c.pattern), c.expected);
        if (c.logged != nullptr) {
            EXPECT_THAT(logSinceStart(), HasSubstr(c.logged));
        }
    }
}

TEST_F(LocalizedFiles, LocalizedVariantOfAProgramFile)
{
    SetLanguage(u"ja-JP");
    WriteHostFile(program("ja-JP/doc/manual.pdf"), "ja");
    WriteHostFile(program("doc/en-US/support.txt"), "en");
    WriteHostFile(program("doc/plain.txt"), "plain");
    const std::u16string upper = GetProgramFolderUpper();
    struct Case {
        const char16_t* name;
        HRESULT result;
        std::u16string out;
    };
    // The language folder may stand above the path (ja-JP\doc) or inside it (doc\en-US), and en-US
    // serves where Japanese has nothing. Result 1 still comes with a path: for none.txt, which
    // does not exist, and for a name that already starts with a language folder, which gets no
    // second one. Names that lead out of the program folder are refused.
    const Case cases[] = {
        {u"doc\\manual.pdf", 0, upper + u"ja-JP\\doc\\manual.pdf"},
        {u"doc\\support.txt", 0, upper + u"doc\\en-US\\support.txt"},
        {u"doc\\plain.txt", 0, upper + u"doc\\plain.txt"},
        {u"doc\\none.txt", 1, upper + u"doc\\none.txt"},
        {u"ja-JP\\doc\\manual.pdf", 1, upper + u"ja-JP\\doc\\manual.pdf"},
        {u"..\\outside.txt", E_ACCESSDENIED, u""},
        {u"/etc/passwd", E_ACCESSDENIED, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        // The '?' shows that a refused name really writes an empty string: were the buffer left
        // alone, it would read "?".
        char16_t out[1024] = {u'?'};
        EXPECT_EQ(FindLocalizedVariant(out, 1024, c.name), c.result);
        EXPECT_EQ(std::u16string(out), c.out);
    }
    char16_t small[4];
    EXPECT_EQ(FindLocalizedVariant(nullptr, 4, u"x"), E_INVALIDARG);
    EXPECT_EQ(FindLocalizedVariant(small, 0, u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
    // Four units cannot hold the full path, so the call fails rather than report a cut path as
    // found.
    EXPECT_EQ(FindLocalizedVariant(small, 4, u"doc\\plain.txt"), STRSAFE_E_INSUFFICIENT_BUFFER);
}

}  // namespace
}  // namespace files_test
