/*
 * Checks the conversions between narrow text in a code page and UTF-16, which follow the Windows
 * calls in their counts, flags and error codes. Decode and Encode wrap the usual pair of calls,
 * one that asks for the length and one that converts, and the tables run through them. Failures
 * are read from the last-error value, which the tests clear beforehand. The default code page is
 * 932 throughout, and the thread code page is shared state that a test must put back after
 * changing it.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include "platform/hresult.h"
#include "platform/last_error.h"

namespace rothmel::platform {
namespace {

// Asks for the length with no buffer, then converts into a string of exactly that size; both calls
// must agree on the count. A length of 0, as on failure, skips the second call and returns empty
// text.
std::u16string Decode(std::uint32_t codePage, std::string_view bytes, std::uint32_t flags = 0)
{
    // An explicit length instead of -1 lets zero bytes pass as data, as UTF-16 input needs, and
    // keeps a terminator out of the count.
    const int n = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), n, nullptr, 0);
    std::u16string text(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0) {
        EXPECT_EQ(needed, MultiByteToWideChar(codePage, flags, bytes.data(), n, text.data(), needed));
    }
    return text;
}

// Works like Decode in the other direction. The default character and the used flag stay null
// because UTF-8 refuses a default character.
std::string Encode(std::uint32_t codePage, std::u16string_view text, std::uint32_t flags = 0)
{
    const int n = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(codePage, flags, text.data(), n, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    if (needed > 0) {
        EXPECT_EQ(needed, WideCharToMultiByte(codePage, flags, text.data(), n, bytes.data(), needed,
                                              nullptr, nullptr));
    }
    return bytes;
}

// Text that every supported code page carries both ways unchanged.
TEST(CodePage, RoundTrips)
{
    struct case_t {
        std::uint32_t codePage;
        std::u16string text;
        std::string bytes;
    };
    // The UTF-16 byte strings state their length, since a plain literal would end at its first
    // zero byte. In 1252 the undefined bytes 0x81 and 0x8D map to the control characters of the
    // same value, so they survive the round trip.
    const case_t cases[] = {
        {932, u"日本語のテキスト\\", "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\\"},
        {932, u"ｱｲ", "\xb1\xb2"},
        {936, u"中文", "\xd6\xd0\xce\xc4"},
        {950, u"中文", "\xa4\xa4\xa4\xe5"},
        {1252, u"café €", "caf\xe9 \x80"},
        {1252, u"\u0081\u008d", "\x81\x8d"},
        {CP_UTF8, u"aé日😀", "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"},
        {CP_UTF7, u"Hi 日本", "Hi +ZeVnLA-"},
        {CP_UTF16LE, u"A日", std::string("A\0\xe5\x65", 4)},
        {CP_UTF16BE, u"A日", std::string("\0A\x65\xe5", 4)},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.text, Decode(c.codePage, c.bytes)) << c.codePage;
        EXPECT_EQ(c.bytes, Encode(c.codePage, c.text)) << c.codePage;
    }
}

// The other Windows code pages a language may name: each converts both ways and reports itself
// as installed, so no narrow text of such a language comes out empty.
TEST(CodePage, EveryWindowsCodePageIconvKnowsConverts)
{
    struct case_t {
        std::uint32_t codePage;
        std::u16string text;
        std::string bytes;
        std::uint32_t maxCharSize;
    };
    // The last number is the longest character of the code page in bytes: 54936 needs up to four,
    // as its form of U+0080 shows.
    const case_t cases[] = {
        {437, u"é░", "\x82\xb0", 1},          {850, u"éÆ", "\x82\x92", 1},
        {866, u"Аб", "\x80\xa1", 1},          {874, u"กข", "\xa1\xa2", 1},
        {949, u"한국어", "\xc7\xd1\xb1\xb9\xbe\xee", 2},
        {1250, u"Šď", "\x8a\xef", 1},         {1251, u"Привет", "\xcf\xf0\xe8\xe2\xe5\xf2", 1},
        {1253, u"Ωα", "\xd9\xe1", 1},         {1254, u"Ğş", "\xd0\xfe", 1},
        {1255, u"שלום", "\xf9\xec\xe5\xed", 1}, {1256, u"ا", "\xc7", 1},
        {1257, u"Ąž", "\xc0\xfe", 1},         {1258, u"Ăđ", "\xc3\xf0", 1},
        {1361, u"가", "\x88\x61", 2},         {20866, u"Аб", "\xe1\xc2", 1},
        {28592, u"Š", "\xa9", 1},              {28605, u"€", "\xa4", 1},
        {51949, u"가", "\xb0\xa1", 2},        {54936, u"\u0080", "\x81\x30\x81\x30", 4},
    };
    for (const case_t& c : cases) {
        EXPECT_TRUE(IsValidCodePage(c.codePage)) << c.codePage;
        EXPECT_EQ(c.text, Decode(c.codePage, c.bytes)) << c.codePage;
        EXPECT_EQ(c.bytes, Encode(c.codePage, c.text)) << c.codePage;
        CPINFOEX info;
        ASSERT_TRUE(GetCPInfoEx(c.codePage, info)) << c.codePage;
        EXPECT_EQ(c.maxCharSize, info.MaxCharSize) << c.codePage;
    }
    EXPECT_TRUE(IsDBCSLeadByteEx(949, 0xC7));
    // The lead bytes of 1361 are not one continuous range: 0xE0 starts a character although 0xD5
    // below it does not.
    EXPECT_TRUE(IsDBCSLeadByteEx(1361, 0xE0));
    EXPECT_FALSE(IsDBCSLeadByteEx(1361, 0xD5));
    // The symbolic values are accepted by the conversions, yet they do not count as installed code
    // pages.
    for (const std::uint32_t none : {CP_ACP, CP_THREAD_ACP, 12345u, 65535u})
        EXPECT_FALSE(IsValidCodePage(none)) << none;
}

TEST(CodePage, Utf8SequenceLengthFollowsTheLeadByteOnly)
{
    // The length comes from the byte's value without validation: 0xC0 gives 2 and 0xFF gives 4,
    // though neither can occur in valid UTF-8.
    const struct {
        std::uint8_t lead;
        std::size_t length;
    } cases[] = {
        {0x00, 1}, {0x7F, 1},  // ASCII
        {0x80, 1}, {0xBF, 1},  // continuation bytes start nothing
        {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xFF, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8SequenceLength(c.lead), c.length) << int{c.lead};
}

TEST(CodePage, SurrogatePairFromUtf8)
{
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    const std::u16string text = Decode(CP_UTF8, "\xf0\x9f\x98\x80");
    ASSERT_EQ(2u, text.size());
    EXPECT_EQ(0xD83D, text[0]);
    EXPECT_EQ(0xDE00, text[1]);
}

// Invalid input: a replacement character without flags, ERROR_NO_UNICODE_TRANSLATION with them.
TEST(CodePage, InvalidInput)
{
    struct case_t {
        std::uint32_t codePage;
        std::string bytes;
        std::u16string replaced;
    };
    // The number of replacements matters: a truncated but valid start counts once, while each byte
    // of an overlong form or an encoded surrogate counts separately. Code page 932 has its own
    // replacement, U+30FB.
    const case_t cases[] = {
        {CP_UTF8, "a\xff" "b", u"a\uFFFDb"},
        {CP_UTF8, "\xe6\x97", u"\uFFFD"},           // truncated: one replacement
        {CP_UTF8, "\xc0\xaf", u"\uFFFD\uFFFD"},     // overlong form
        {CP_UTF8, "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {932, "a\x93", u"a\u30FB"},                 // lead byte without trail
        {CP_UTF16LE, std::string("A\0B", 3), u"A\uFFFD"},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.replaced, Decode(c.codePage, c.bytes)) << c.codePage;
        // Clears the error left by an earlier case, so the code read below belongs to this call.
        SetLastError(0);
        // Asking for the length is enough to detect bad input; no output buffer is needed.
        EXPECT_EQ(0, MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                         static_cast<int>(c.bytes.size()), nullptr, 0));
        EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError()) << c.codePage;
    }
}

TEST(CodePage, UnmappableCharactersUseTheDefault)
{
    char out[8] = {};
    bool used = false;
    // With no default character given, a question mark stands in for the letter that 932 lacks.
    EXPECT_EQ(3, WideCharToMultiByte(932, 0, u"a\u0101b", 3, out, 8, nullptr, &used));
    EXPECT_EQ("a?b", std::string(out, 3));
    EXPECT_TRUE(used);
    // Reset, because the true left by the first call would hide a flag that the second one does
    // not set.
    used = false;
    EXPECT_EQ(3, WideCharToMultiByte(1252, 0, u"a\u65e5b", 3, out, 8, "*", &used));
    EXPECT_EQ("a*b", std::string(out, 3));
    EXPECT_TRUE(used);
    // An unpaired surrogate: U+FFFD in UTF-8, an error under WC_ERR_INVALID_CHARS.
    EXPECT_EQ("a\xef\xbf\xbd", Encode(CP_UTF8, u"a\xd800"));
    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xd800", 2, nullptr, 0,
                                     nullptr, nullptr));
    EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError());
}

// Counts and errors as the Windows calls give them.
TEST(CodePage, CountsAndErrors)
{
    char16_t wide[8];
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 3));  // exact fit, no terminator
    EXPECT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 8));  // terminator counted
    EXPECT_EQ(0, wide[3]);
    // Lambdas without captures convert to plain function pointers, so each case can declare an
    // output buffer of just the size it needs. The two characters of the narrow case take four
    // bytes in 932 and meet a buffer of two.
    const struct {
        const char* name;
        std::uint32_t error;
        int (*call)();
    } failures[] = {
        {"too small", ERROR_INSUFFICIENT_BUFFER,
         [] { char16_t w[3]; return MultiByteToWideChar(CP_UTF8, 0, "abcd", 4, w, 3); }},
        {"narrow too small", ERROR_INSUFFICIENT_BUFFER,
         [] { char n[2]; return WideCharToMultiByte(932, 0, u"日本", 2, n, 2, nullptr, nullptr); }},
        {"empty source", ERROR_INVALID_PARAMETER,
         [] { char16_t w[8]; return MultiByteToWideChar(CP_UTF8, 0, "", 0, w, 8); }},
        {"null source", ERROR_INVALID_PARAMETER,
         [] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, nullptr, 0); }},
        {"capacity without buffer", ERROR_INVALID_PARAMETER,
         [] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4); }},
        {"unknown code page", ERROR_INVALID_PARAMETER,
         [] { return MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0); }},
        {"flags with UTF-7", ERROR_INVALID_FLAGS,
         [] { return MultiByteToWideChar(CP_UTF7, MB_ERR_INVALID_CHARS, "a", 1, nullptr, 0); }},
        {"default char with UTF-8", ERROR_INVALID_PARAMETER,
         [] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, "?", nullptr); }},
        {"strict flag outside UTF-8", ERROR_INVALID_FLAGS,
         [] { return WideCharToMultiByte(932, WC_ERR_INVALID_CHARS, u"a", 1, nullptr, 0, nullptr, nullptr); }},
    };
    for (const auto& failure : failures) {
        SetLastError(0);
        EXPECT_EQ(0, failure.call()) << failure.name;
        EXPECT_EQ(failure.error, GetLastError()) << failure.name;
    }
}

TEST(CodePage, SymbolicCodePages)
{
    EXPECT_EQ(932u, GetACP());
    EXPECT_EQ(932u, GetThreadCodePage());
    EXPECT_EQ(u"日", Decode(CP_ACP, "\x93\xfa"));
    SetThreadCodePage(1252);
    EXPECT_EQ(u"é", Decode(CP_THREAD_ACP, "\xe9"));
    // Setting the thread code page leaves the process-wide one at 932.
    EXPECT_EQ(u"日", Decode(CP_ACP, "\x93\xfa"));
    // Zero returns the thread to the default. Without it, later tests in this process that use
    // CP_THREAD_ACP would see 1252.
    SetThreadCodePage(0);
    EXPECT_EQ(932u, GetThreadCodePage());
}

TEST(CodePage, Information)
{
    CPINFOEX info;
    ASSERT_TRUE(GetCPInfoEx(CP_THREAD_ACP, info));
    EXPECT_EQ(932u, info.CodePage);
    EXPECT_EQ(2u, info.MaxCharSize);
    // Lead bytes are listed as pairs of first and last value, so the first range of 932 is 0x81 to
    // 0x9F.
    EXPECT_EQ(0x81, info.LeadByte[0]);
    EXPECT_EQ(0x9F, info.LeadByte[1]);
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x93));
    // 0xA1 is a complete single-byte character in 932, from the half-width katakana range.
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1));
    // UTF-8 also uses several bytes per character, but none of them counts as a double-byte lead.
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE6));
    EXPECT_FALSE(GetCPInfoEx(CP_MACCP, info));
}

}  // namespace
}  // namespace rothmel::platform
