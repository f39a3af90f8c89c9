/*
 * Tests the code page conversions in their three forms: into a caller's buffer, into a Writer that
 * grows its target, and into a work buffer returned as text. Results carry an HRESULT and a count
 * that leaves out the terminator. A length of -1 means NUL-terminated input, and a failure leaves
 * an empty text behind. The tests expect the default code page to be 932.
 */
#include "base/trans_code.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TRANS_CODE::result_t;

const char kNihongo932[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語

TEST(TransCode, IntoBuffers)
{
    char16_t wide[8];
    result_t r = TRANS_CODE::ToWide(932, kNihongo932, 6, wide, 8);
    EXPECT_EQ(S_OK, r.hr);
    EXPECT_EQ(3, r.count);
    EXPECT_EQ(u"日本語", std::u16string(wide));

    // A null buffer of size 0 asks only for the length, again without the terminator.
    r = TRANS_CODE::ToWide(CP_THREAD_ACP, kNihongo932, -1, nullptr, 0);
    EXPECT_EQ(S_OK, r.hr);
    EXPECT_EQ(3, r.count);

    // The emoji takes a surrogate pair, so the count is 1 + 2 = 3.
    r = TRANS_CODE::Utf8ToWide(u8"x😀", -1, wide, 8);
    EXPECT_EQ(3, r.count);
    EXPECT_EQ(u"x😀", std::u16string(wide));

    char bytes[16];
    r = TRANS_CODE::FromWide(bytes, 16, CP_UTF7, u"Hi 日本", -1);
    EXPECT_EQ(11, r.count);
    EXPECT_STREQ("Hi +ZeVnLA-", bytes);

    r = TRANS_CODE::ConvertString(bytes, 16, CP_UTF8, kNihongo932, 6, 932);
    EXPECT_EQ(9, r.count);
    EXPECT_STREQ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", bytes);

    // CP_ACP resolves to 932, so source and target are the same page and the text comes out
    // unchanged.
    r = TRANS_CODE::ConvertString(bytes, 16, CP_ACP, "same", -1, 932);
    EXPECT_EQ(4, r.count);
    EXPECT_STREQ("same", bytes);
    r = TRANS_CODE::ConvertString(nullptr, 0, 932, "same", 4, 932);
    EXPECT_EQ(4, r.count);
}

TEST(TransCode, EmptyTextWritesATerminator)
{
    char16_t wide[2] = {u'x', u'x'};
    result_t r = TRANS_CODE::ToWide(932, "", 0, wide, 2);
    EXPECT_EQ(S_OK, r.hr);
    EXPECT_EQ(0, r.count);
    EXPECT_EQ(u'\0', wide[0]);
    // Set again so that the next call has to write the terminator itself.
    wide[0] = u'x';
    // A null source counts as empty text even with a length of 5.
    r = TRANS_CODE::ToWide(932, nullptr, 5, wide, 2);
    EXPECT_EQ(0, r.count);
    EXPECT_EQ(u'\0', wide[0]);
    char narrow[2] = {'x', 'x'};
    r = TRANS_CODE::FromWide(narrow, 2, 932, u"", -1);
    EXPECT_EQ(S_OK, r.hr);
    EXPECT_EQ('\0', narrow[0]);
}

// An output that fits only without its terminator fails, leaving an empty text.
TEST(TransCode, NoRoomForTheTerminator)
{
    struct case_t {
        const char* name;
        result_t result;
    };
    char16_t wide[3];
    char narrow[6];
    char same[4];
    // Every buffer fits the text exactly: three wide units for three characters, or six UTF-8
    // bytes for the two characters in the first four source bytes. The calls run while the table
    // is built, and two rows share narrow, so the check below sees what the later one left.
    const case_t cases[] = {
        {"to wide", TRANS_CODE::ToWide(932, kNihongo932, 6, wide, 3)},
        {"from wide", TRANS_CODE::FromWide(narrow, 6, 932, u"日本語", 3)},
        {"between code pages", TRANS_CODE::ConvertString(narrow, 6, CP_UTF8, kNihongo932, 4, 932)},
        {"same code page", TRANS_CODE::ConvertString(same, 4, 932, "abcd", 4, 932)},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(STRSAFE_E_INSUFFICIENT_BUFFER, c.result.hr) << c.name;
        EXPECT_EQ(0, c.result.count) << c.name;
    }
    EXPECT_EQ(u'\0', wide[0]);
    EXPECT_EQ('\0', narrow[0]);
    EXPECT_EQ('\0', same[0]);
}

TEST(TransCode, InvalidArguments)
{
    char16_t wide[4];
    // Buffer and size must agree: a buffer of size 0 and a null buffer with a size are both
    // refused. Only null together with 0 measures.
    EXPECT_EQ(E_INVALIDARG, TRANS_CODE::ToWide(932, "a", 1, wide, 0).hr);
    EXPECT_EQ(E_INVALIDARG, TRANS_CODE::ToWide(932, "a", 1, nullptr, 4).hr);
    EXPECT_EQ(E_INVALIDARG, TRANS_CODE::FromWide(nullptr, 4, 932, u"a", 1).hr);
    // A code page the system does not know is the system's invalid-parameter error.
    const result_t r = TRANS_CODE::ToWide(12345, "a", 1, wide, 4);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER), r.hr);
    EXPECT_EQ(u'\0', wide[0]);
}

TEST(TransCode, ResolveCodePage)
{
    // The two symbolic defaults become a real page number; CP_MACCP and plain numbers come back as
    // they are.
    EXPECT_EQ(932u, TRANS_CODE::ResolveCodePage(CP_ACP));
    EXPECT_EQ(932u, TRANS_CODE::ResolveCodePage(CP_THREAD_ACP));
    EXPECT_EQ(CP_MACCP, TRANS_CODE::ResolveCodePage(CP_MACCP));
    EXPECT_EQ(1252u, TRANS_CODE::ResolveCodePage(1252));
}

// A writer that cannot grow.
class FailingWriter final : public TRANS_CODE::Writer<char16_t> {
public:
    // Fails before anything is written. The conversion has to catch this, call reset() and return
    // an error code, because its callers expect no exception.
    area_t prepare(std::int32_t) override { throw std::length_error("too long"); }
    void commit(std::int32_t) override {}
    void reset() override { ++resets; }
    int resets = 0;
};

TEST(TransCode, Writers)
{
    // Both settings of reserve must give the same text and count.
    for (bool reserve : {false, true}) {
        // Starts with old content to show that a writer replaces its target and does not append.
        std::u16string wide = u"old";
        TRANS_CODE::StringWriter<char16_t> wideWriter(wide);
        result_t r = TRANS_CODE::ToWideWriter(932, kNihongo932, -1, wideWriter, reserve);
        EXPECT_EQ(3, r.count);
        EXPECT_EQ(u"日本語", wide);

        std::string narrow;
        TRANS_CODE::StringWriter<char> narrowWriter(narrow);
        r = TRANS_CODE::FromWideWriter(CP_UTF8, u"é", -1, narrowWriter, reserve);
        EXPECT_EQ("\xc3\xa9", narrow);

        rothmel::basic_string_t<char16_t> refString(u"old");
        rothmel::string_detail::TStringWriter refWriter(refString);
        r = TRANS_CODE::CopyWideWriter(u"copy", -1, refWriter, reserve);
        EXPECT_EQ(4, r.count);
        EXPECT_EQ(u"copy", refString.view());
        EXPECT_EQ(4, refString.length());

        // Empty input is a success that clears the "copy" left by the previous call.
        r = TRANS_CODE::ToWideWriter(932, "", 0, refWriter, reserve);
        EXPECT_EQ(S_OK, r.hr);
        EXPECT_TRUE(refString.empty());
    }
    std::u8string utf8;
    TRANS_CODE::StringWriter<char8_t> utf8Writer(utf8);
    EXPECT_EQ(9, TRANS_CODE::ConvertToUtf8Writer(932, kNihongo932, 6, utf8Writer).count);
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", std::string(utf8.begin(), utf8.end()));
    std::string back;
    TRANS_CODE::StringWriter<char> backWriter(back);
    // The target page comes first and the source page second, so this turns the UTF-8 text back
    // into the original bytes.
    EXPECT_EQ(6, TRANS_CODE::ConvertStringWriter(932, CP_UTF8, reinterpret_cast<const char*>(utf8.c_str()), -1, backWriter).count);
    EXPECT_EQ(kNihongo932, back);
}

TEST(TransCode, FailedWritersAreReset)
{
    std::u16string wide = u"old";
    TRANS_CODE::StringWriter<char16_t> writer(wide);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER),
              TRANS_CODE::ToWideWriter(12345, "abc", -1, writer, false).hr);
    // The old content is gone too, so a caller cannot mistake it for the result.
    EXPECT_EQ(u"", wide);

    FailingWriter failing;
    const result_t r = TRANS_CODE::CopyWideWriter(u"abc", -1, failing, false);
    EXPECT_EQ(STRSAFE_E_INSUFFICIENT_BUFFER, r.hr);
    EXPECT_EQ(0, r.count);
    // Exactly one reset: the failure path must neither skip it nor repeat it.
    EXPECT_EQ(1, failing.resets);
}

TEST(TransCode, WorkBufferConversions)
{
    const auto narrow = TRANS_CODE::ToMultiByte(932, u"日本語", -1);
    EXPECT_EQ(S_OK, narrow.hr);
    EXPECT_EQ(6, narrow.count);
    EXPECT_STREQ(kNihongo932, narrow.text);
    EXPECT_STREQ("\xe6\x97\xa5", TRANS_CODE::ConvertCodePage(CP_UTF8, 932, "\x93\xfa", -1).text);
    EXPECT_EQ(u"copy", std::u16string(TRANS_CODE::CopyWideWork(u"copy", -1).text));

    const auto failed = TRANS_CODE::ToMultiByte(12345, u"abc", -1);
    EXPECT_TRUE(FAILED(failed.hr));
    // A failed conversion still returns a readable empty text, so callers may use the pointer
    // without testing it for null.
    ASSERT_NE(nullptr, failed.text);
    EXPECT_STREQ("", failed.text);

    EXPECT_EQ(u"日本語", std::u16string(AnsiToWideWork(kNihongo932)));
    EXPECT_EQ(u"日本語", std::u16string(AnsiToWorkWide(std::string(kNihongo932))));
    EXPECT_EQ(u"é", std::u16string(CodePageToWorkWide(1252, "\xe9")));
    EXPECT_EQ(u"é", std::u16string(Utf8ToWorkWide("\xc3\xa9")));
    EXPECT_STREQ(kNihongo932, WideToAnsiWork(u"日本語"));
    // The length counts wide characters, not bytes: one character gives two bytes in this page.
    EXPECT_STREQ("\x93\xfa", WideToAnsiWorkN(u"日本語", 1));
    EXPECT_STREQ("\xe9", WideToCodePageWork(1252, u"é"));
    EXPECT_STREQ("", WideToCodePageWork(12345, u"é"));
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", ShiftJisToUtf8String(kNihongo932));
}

TEST(TransCode, TextHelpers)
{
    EXPECT_EQ(u"two words", TrimWhitespace(u"  two words\t", -1));
    // The ideographic space and the no-break space are trimmed like ordinary blanks.
    EXPECT_EQ(u"x", TrimWhitespace(u"\u3000x\u00a0\r\n", -1));
    EXPECT_EQ(u"", TrimWhitespace(u" \t ", -1));
    EXPECT_EQ(u"", TrimWhitespace(nullptr, 4));
    // Only the first three characters are looked at, "ab" and one blank, and that blank is
    // trimmed.
    EXPECT_EQ(u"ab", TrimWhitespace(u"ab  cd", 3));
    // A lone CR, a lone LF and a CR LF pair each become one CR LF. In the reverse order, LF then
    // CR, they are two separate breaks, as the next check shows.
    EXPECT_EQ(u"a\r\nb\r\nc\r\nd", NormalizeLineBreaks(u"a\rb\nc\r\nd", -1));
    EXPECT_EQ(u"\r\n\r\n", NormalizeLineBreaks(u"\n\r", -1));
    EXPECT_EQ(u"", NormalizeLineBreaks(nullptr, 0));
}

}  // namespace
