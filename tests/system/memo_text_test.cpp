// The memo file: any encoding in, UTF-16LE with its mark and CR LF out.
#include "system/disguise/memo_text.h"

#include <gtest/gtest.h>

namespace {

using rothmel::disguise::DecodeMemoFile;
using rothmel::disguise::EncodeMemoFile;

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
    const Case cases[] = {
        {"UTF-16LE, lone LF", Bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 'b', 0}), u"a\r\nb"},
        {"UTF-16BE, lone CR", Bytes({0xFE, 0xFF, 0, 'a', 0, '\r', 0, 'b'}), u"a\r\nb"},
        {"UTF-8 with mark", Bytes({0xEF, 0xBB, 0xBF, 0xE3, 0x83, 0xA1, '\r', '\n'}), u"メ\r\n"},
        {"UTF-8 without mark, CR then LF kept as one", Bytes({'x', '\r', '\r', '\n', 'y'}), u"x\r\n\r\ny"},
        {"an odd last byte of UTF-16 is dropped", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), u"a"},
        {"empty", Bytes({}), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMemoFile(c.file), c.text) << c.label;
}

TEST(MemoText, SavedAsUtf16LittleEndianWithItsMarkAndCrLf)
{
    EXPECT_EQ(EncodeMemoFile(u"a\nb\rc"),
              Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0, '\r', 0, '\n', 0, 'c', 0}));
    const std::u16string text = u"メモ\r\n二行目";
    EXPECT_EQ(DecodeMemoFile(EncodeMemoFile(text)), text) << "what is saved reads back the same";
}

}  // namespace
