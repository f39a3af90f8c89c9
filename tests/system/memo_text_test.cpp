// The memo file: any encoding in, UTF-16LE with its mark and CR LF out.
#include "system/disguise/memo_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using rothmel::disguise::DecodeMemoFile;
using rothmel::disguise::EncodeMemoFile;
using rothmel::disguise::ReadMemoFile;

// Feeds byte vectors to the decoder and strings to the encoder, then reads real files through
// ReadMemoFile. The first two tests stay in memory; the last works in a temporary folder named
// after the process id, so that test processes running side by side do not share it.
constexpr std::uint32_t kShiftJis = 932;

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(MemoText, EveryEncodingByItsMarkAndEveryLineEndAsCrLf)
{
    struct Case {
        const char* label;
        std::vector<std::uint8_t> file;
        std::u16string text;
    };
    // Two rows need counting. CR CR LF gives two breaks, since the first CR stands alone and the
    // second pairs with the LF. In the code page row, 0x83 0x81, 0x83 0x82 and 0x93 0xF1 are
    // two-byte characters, so seven bytes give three characters and one break.
    const Case cases[] = {
        {"UTF-16LE, lone LF", Bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 'b', 0}), u"a\r\nb"},
        {"UTF-16BE, lone CR", Bytes({0xFE, 0xFF, 0, 'a', 0, '\r', 0, 'b'}), u"a\r\nb"},
        {"UTF-8 with mark", Bytes({0xEF, 0xBB, 0xBF, 0xE3, 0x83, 0xA1, '\r', '\n'}), u"メ\r\n"},
        {"no mark, CR then LF kept as one", Bytes({'x', '\r', '\r', '\n', 'y'}), u"x\r\n\r\ny"},
        {"no mark: the narrow code page", Bytes({0x83, 0x81, 0x83, 0x82, '\n', 0x93, 0xF1}), u"メモ\r\n二"},
        {"an odd last byte of UTF-16 is dropped", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), u"a"},
        {"empty", Bytes({}), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMemoFile(c.file, kShiftJis), c.text) << c.label;
}

TEST(MemoText, SavedAsUtf16LittleEndianWithItsMarkAndCrLf)
{
    EXPECT_EQ(EncodeMemoFile(u"a\nb\rc"),
              Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0, '\r', 0, '\n', 0, 'c', 0}));
    // The text already holds CR LF, so the round trip also shows that an existing pair is not
    // doubled.
    const std::u16string text = u"メモ\r\n二行目";
    EXPECT_EQ(DecodeMemoFile(EncodeMemoFile(text), kShiftJis), text) << "what is saved reads back the same";
}

// A memo file that is there but cannot be read is told apart from no memo at all, at once: the
// editor must never write over it.
TEST(MemoText, AFileThatCannotBeReadIsNoEmptyMemo)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("memo_text_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "small.txt", std::ios::binary) << "memo";
    std::ofstream(folder / "large.txt", std::ios::binary).close();
    std::filesystem::resize_file(folder / "large.txt", rothmel::disguise::kMemoFileLimit + 1);  // sparse
    // Opening a pipe without a writer blocks by default, so a plain open in ReadMemoFile would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool readable;
        std::u16string text;
    };
    // The missing file and the refused ones give the same empty text; only the flag separates
    // them.
    const Case cases[] = {
        {"missing.txt", true, u""},
        {"small.txt", true, u"memo"},
        {"large.txt", false, u""},
        {"pipe.txt", false, u""},
    };
    for (const Case& c : cases) {
        const auto read = ReadMemoFile((folder / c.name).u16string(), kShiftJis);
        EXPECT_EQ(read.readable, c.readable) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
