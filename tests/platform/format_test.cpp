/*
 * Checks the printf-style formatter by comparing its output with literal text. Most tests build a
 * table whose rows call the formatter while the table is initialised, and a loop then compares the
 * expected and actual columns. The same conversions are tried with char and char16_t formats and
 * through the forms that return a string, only count, or write into a caller's buffer. A failure
 * shows as -1 from the counting and bounded forms and as an empty string from the string form.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace rothmel::platform {
namespace {

// Narrow formats with the Windows meaning of %s (narrow) and %S (wide).
TEST(Format, NarrowConversions)
{
    struct case_t {
        std::string expected;
        std::string actual;
    };
    // Precision is applied before width: 42 under %5.3d becomes 042 and is then padded to five
    // columns. A negative * width means left-justify, so -5 pads "abc" on the right. The text
    // printed for a null string obeys precision too, which is why %.3s gives "(nu". %ld takes a
    // plain int because long has 32 bits on Windows.
    const case_t cases[] = {
        {"abc", format("%s", "abc")},
        {"wide", format("%S", u"wide")},
        {"wide", format("%ls", u"wide")},
        {"narrow", format("%hS", "narrow")},
        {"(null)", format("%s", static_cast<const char*>(nullptr))},
        {"(null)", format("%S", static_cast<const char16_t*>(nullptr))},
        {"(nu", format("%.3s", static_cast<const char*>(nullptr))},
        {"  ab|", format("%4s|", "ab")},
        {"ab  |", format("%-4s|", "ab")},
        {"ab", format("%.2s", "abcdef")},
        {"  abc", format("%*s", 5, "abc")},
        {"abc  |", format("%*s|", -5, "abc")},
        {"ab", format("%.*s", 2, "abc")},
        {"x-y", format("%c-%C", 'x', u'y')},
        {"42 -7 +5  5", format("%d %i %+d % d", 42, -7, 5, 5)},
        {"00042|42   |  042", format("%05d|%-5d|%5.3d", 42, 42, 42)},
        {"", format("%.0d", 0)},
        {"ff FF 0xff 0XFF 17 017", format("%x %X %#x %#X %o %#o", 255, 255, 255, 255, 15, 15)},
        {"0", format("%#x", 0)},
        {"4294967295", format("%u", UINT_MAX)},
        {"-1", format("%ld", -1)},
        {"-9223372036854775807", format("%I64d", INT64_MIN + 1)},
        {"18446744073709551615", format("%llu", UINT64_MAX)},
        {"ffffffff", format("%I32x", UINT32_MAX)},
        {"12345678901", format("%zu", static_cast<std::size_t>(12345678901ULL))},
        {"-128 65535", format("%hhd %hu", -128, 65535)},
        {"3.14 3.141593 1.500000e+00 1.500000E+00 0.0001 1E+06",
         format("%.2f %f %e %E %g %G", 3.14159, 3.1415926, 1.5, 1.5, 0.0001, 1e6)},
        {"  1.50|1.50  |001.50", format("%6.2f|%-6.2f|%06.2f", 1.5, 1.5, 1.5)},
        {"0x1.0000000000000p+0 0x1.8p+1", format("%a %.1a", 1.0, 3.0)},
        {"000000000000ABCD", format("%p", reinterpret_cast<void*>(0xABCD))},
        {"100%", format("%d%%", 100)},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

// Wide formats: %s is wide, %S narrow; narrow text is converted with the thread code page.
TEST(Format, WideConversions)
{
    struct case_t {
        std::u16string expected;
        std::u16string actual;
    };
    // Precision counts char16_t units. The emoji takes two, so %.2s keeps it and drops the x,
    // while %.1s yields nothing rather than half a surrogate pair. The row of raw bytes holds only
    // if the thread code page reads them as three two-byte characters.
    const case_t cases[] = {
        {u"wide", format(u"%s", u"wide")},
        {u"narrow", format(u"%S", "narrow")},
        {u"narrow", format(u"%hs", "narrow")},
        {u"wide", format(u"%ls", u"wide")},
        {u"日本語", format(u"%S", "\x93\xfa\x96\x7b\x8c\xea")},
        {u"(null)", format(u"%s", static_cast<const char16_t*>(nullptr))},
        {u"(null)", format(u"%S", static_cast<const char*>(nullptr))},
        {u"   日本|", format(u"%5s|", u"日本")},
        {u"日", format(u"%.1s", u"日本")},
        {u"😀", format(u"%.2s", u"😀x")},
        {u"", format(u"%.1s", u"😀")},
        {u"a-b", format(u"%c-%C", u'a', 'b')},
        {u"-12 0x1f 9999999999", format(u"%d %#x %I64u", -12, 31, 9999999999ULL)},
        {u"2.50", format(u"%.2f", 2.5)},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

// A precision that would cut a double-byte character keeps the character whole.
TEST(Format, PrecisionKeepsNarrowCharactersWhole)
{
    // Three bytes hold the first character and half of the second, so two come out; four hold
    // both.
    EXPECT_EQ("\x93\xfa", format("%.3S", u"日本"));
    EXPECT_EQ("\x93\xfa\x96\x7b", format("%.4S", u"日本"));
}

TEST(Format, InvalidFormatsFail)
{
    // "abc%" shows that valid text before the error is discarded as well.
    for (const char* bad : {"%n", "%Lf", "%q", "abc%", "%5"}) {
        EXPECT_EQ(-1, format_count(bad, 1)) << bad;
        EXPECT_EQ("", format(bad, 1)) << bad;
    }
    EXPECT_EQ(-1, format_count(static_cast<const char*>(nullptr)));
    // Filled beforehand, so the empty result proves that a failing call still writes a terminator.
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(-1, format_to(buffer, sizeof buffer, "%n", nullptr));
    EXPECT_STREQ("", buffer);
}

TEST(Format, CountingNeedsNoBuffer)
{
    EXPECT_EQ(11, format_count("%s-%05d", "hello", 7));
    EXPECT_EQ(4, format_count(u"%S%s", "ab", u"cd"));
    EXPECT_EQ(0, format_count(""));
}

// The bounded form writes what fits, always terminates, and tells a cut with -1.
TEST(Format, BoundedOutput)
{
    struct case_t {
        std::size_t capacity;
        int result;
        std::string text;
    };
    // Five digits need six places with the terminator: 6 fits exactly, 5 keeps four digits, and 1
    // has room for the terminator alone.
    const case_t cases[] = {
        {8, 5, "12345"},
        {6, 5, "12345"},
        {5, -1, "1234"},
        {1, -1, ""},
    };
    for (const case_t& c : cases) {
        char buffer[8];
        // The filler leaves no zero byte in the buffer, so the string comparison below ends only
        // where format_to terminated it.
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(c.result, format_to(buffer, c.capacity, "%d", 12345)) << c.capacity;
        EXPECT_EQ(c.text, buffer) << c.capacity;
    }
    char16_t wide[4];
    EXPECT_EQ(-1, format_to(wide, 4, u"%s", u"abcd"));
    EXPECT_EQ(u"abc", std::u16string(wide));
    EXPECT_EQ(-1, format_to(static_cast<char*>(nullptr), 0, "x"));
}

// The code page of a narrow format's wide arguments can be named (UTF-8 log lines).
TEST(Format, NamedCodePage)
{
    // vformat has to run between va_start and va_end, so its result is held in a local until the
    // list is closed.
    auto utf8 = [](const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        std::string text = vformat(fmt, args, CP_UTF8);
        va_end(args);
        return text;
    };
    // The wide character takes three bytes here, against two under the thread code page in the
    // precision test.
    EXPECT_EQ("\xe6\x97\xa5 x", utf8("%S %s", u"日", "x"));
}

}  // namespace
}  // namespace rothmel::platform
