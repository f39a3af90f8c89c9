/*
 * Converts between Shift-JIS, UTF-8 and UTF-16 through string_cast and checks that the forms agree
 * on the same two characters. It also covers empty and null sources, failed conversions, the
 * length limits and the work_t object that first measures and then fills a buffer. Narrow char
 * text follows the thread code page, which these tests expect to be the Japanese one by default.
 */
#include "base/string_cast.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace rothmel {
namespace {

TEST(StringCast, EveryPair)
{
    const basic_string_t<char> sjis("\x93\xfa\x96\x7b");  // 日本
    const basic_string_t<char8_t> utf8(u8"日本");
    EXPECT_EQ(u"日本", string_cast<char16_t>(sjis).view());
    EXPECT_EQ(u"日本", string_cast<char16_t>(utf8).view());
    EXPECT_EQ(u"日本", string_cast<char16_t>("\x93\xfa\x96\x7b", 4).view());
    EXPECT_EQ(std::u8string_view(u8"日本"), string_cast<char8_t>(std::u16string(u"日本")).view());
    EXPECT_EQ("\x93\xfa\x96\x7b", string_cast<char>(utf8).view());
    EXPECT_EQ("\x93\xfa\x96\x7b", string_cast<char>(std::u16string(u"日本")).view());
    EXPECT_EQ(std::u8string_view(u8"日本"), string_cast<char8_t>(sjis).view());
    // The second template argument picks the result type. The outer parentheses keep the macro
    // from splitting the template arguments at their comma.
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac", (string_cast<char8_t, std::string>("\x93\xfa\x96\x7b")));
    const char range[] = "\x93\xfa\x96\x7bxyz";
    // The end pointer stops after four bytes, so the trailing xyz is left out.
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac", (string_cast<char8_t, std::string>(range, range + 4)));
}

TEST(StringCast, EmptySources)
{
    // The cast gives the null pointer a character type, which decides the source encoding.
    EXPECT_TRUE(string_cast<char16_t>(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(string_cast<char16_t>(basic_string_t<char>()).empty());
    EXPECT_TRUE(string_cast<char8_t>(std::u16string()).empty());
    EXPECT_EQ("", (string_cast<char8_t, std::string>("")));
    // A null source is empty whatever length comes with it.
    EXPECT_TRUE(string_cast<char16_t>(static_cast<const char*>(nullptr), 5).empty());
}

TEST(StringCast, SurrogatePairCountsTwo)
{
    const basic_string_t<char16_t> wide = string_cast<char16_t>(basic_string_t<char8_t>(u8"a😀"));
    // The length counts UTF-16 units: one for the letter and two for the emoji.
    EXPECT_EQ(3, wide.length());
    EXPECT_EQ(u"a😀", wide.view());
}

// A thread code page the system cannot convert makes every cast through it fail.
TEST(StringCast, FailedConversionIsEmpty)
{
    platform::SetThreadCodePage(12345);
    // The results are stored first and checked after the page is set back to 0, because the
    // setting would carry over into later conversions on this thread.
    const bool wideEmpty = string_cast<char16_t>(basic_string_t<char>("abc")).empty();
    const bool narrowEmpty = string_cast<char>(std::u16string(u"abc")).empty();
    platform::SetThreadCodePage(0);
    EXPECT_TRUE(wideEmpty);
    EXPECT_TRUE(narrowEmpty);
}

// A negative length is an error here, not a request to measure up to the NUL. The texts are
// compared literally and say wchar_t where the template argument is char16_t.
TEST(StringCast, LimitsThrowWithTheirTexts)
{
    try {
        string_cast<char16_t>("abc", -1);
        FAIL();
    } catch (const std::length_error& error) {
        EXPECT_STREQ("string_cast_t<wchar_t,char>::work_t<R> length limit is std::numeric_limits<int>::max().",
                     error.what());
    }
    try {
        string_cast<char8_t>(u"abc", -1);
        FAIL();
    } catch (const std::length_error& error) {
        EXPECT_STREQ("string_cast_t<char8_t,wchar_t>::work_t<R> length limit is std::numeric_limits<int>::max().",
                     error.what());
    }
    // Built with a valid length, so the exception comes from the call with a negative size and not
    // from the constructor.
    const string_cast_t<char, char8_t>::work_t work(u8"abc", 3);
    try {
        work(nullptr, -1);
        FAIL();
    } catch (const std::length_error& error) {
        EXPECT_STREQ("string_cast_t<char,char8_t>::work_t<R> size limit is std::numeric_limits<int>::max().",
                     error.what());
    }
}

TEST(StringCast, WorkMeasuresAndFills)
{
    const string_cast_t<char16_t, char8_t>::work_t work(u8"日本", 6);
    // A null buffer only measures, and the count leaves out the NUL: two characters need a buffer
    // of three.
    EXPECT_EQ(2u, work(nullptr, 0));
    char16_t buffer[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(2u, work(buffer, 3));
    EXPECT_EQ(u"日本", std::u16string(buffer));
    char16_t small[2] = {u'x', u'x'};
    // Two units leave no room for the NUL, so the call returns 0 and leaves an empty text instead
    // of a cut one.
    EXPECT_EQ(0u, work(small, 2));
    EXPECT_EQ(u'\0', small[0]);
}

TEST(StringCast, AppendNarrowAsWide)
{
    std::u16string sink = u"> ";
    append_narrow_as_wide(sink, basic_string_t<char>("\x93\xfa"));
    EXPECT_EQ(u"> 日", sink);
}

}  // namespace
}  // namespace rothmel
