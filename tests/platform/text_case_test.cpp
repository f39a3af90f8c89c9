#include "platform/text_case.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/graphemes.h"

namespace {

using namespace rothmel::platform;

// One unit upper-cased by the code-point rule, keeping units it cannot map to one unit.
TEST(TextCase, UnitsUpperCaseAsTheirCodePoints)
{
    const struct {
        char16_t unit;
        char16_t upper;
    } cases[] = {
        {u'a', u'A'},           {u'Z', u'Z'},           {u'{', u'{'},
        {u'\u00E9', u'\u00C9'}, {u'\uFF41', u'\uFF21'}, {u'\u01C5', u'\u01C4'},  // titlecase to upper
        {u'\u00DF', u'\u00DF'},                        // sharp s has no one-unit upper case
        {u'\xD801', u'\xD801'}, {u'\xDC28', u'\xDC28'},  // halves of a pair stay as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUpperChar(c.unit), c.upper) << static_cast<int>(c.unit);
        if (c.unit < 0xD800 || c.unit > 0xDFFF) {
            EXPECT_EQ(ToUpperChar(c.unit), ToUpperCodePoint(c.unit));
        }
    }
}

struct wide_case_t {
    std::u16string_view a;
    std::u16string_view b;
    bool equal;
};

constexpr wide_case_t kWideCases[] = {
    {u"", u"", true},
    {u"DATA\\a.dat", u"data\\A.DAT", true},
    {u"en-us", u"EN-US", true},
    {u"\u00E9t\u00E9", u"\u00C9T\u00C9", true},  // Latin-1 letters fold as Windows folds them
    {u"\u03B1", u"\u0391", true},                // Greek
    {u"abc", u"abcd", false},                   // a prefix is not the name
    {u"a", u"b", false},
    {u"\xD800", u"\xDC00", false},              // lone surrogates stay themselves
    {u"stra\u00DFe", u"STRASSE", false},         // one unit never becomes two
};

TEST(TextCase, WideNamesCompareUpperCasedUnitByUnit)
{
    for (const wide_case_t& c : kWideCases) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << static_cast<int>(c.a.size());
        EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal);
    }
}

struct narrow_case_t {
    std::string_view a;
    std::string_view b;
    bool equal;
};

constexpr narrow_case_t kNarrowCases[] = {
    {"", "", true},
    {"MipFilter", "mipfilter", true},
    {"Japanese_Japan", "JAPANESE_japan", true},
    {"ja_JP", "ja_JPX", false},
    {"@", "`", false},                   // the bytes beside the letters do not fold
    {"[", "{", false},
    {"\x82\xA0", "\x82\xA0", true},      // a CP932 character equals itself
    {"\xC9", "\xE9", false},             // bytes above ASCII never fold
};

TEST(TextCase, NarrowNamesFoldOnlyAsciiLetters)
{
    for (const narrow_case_t& c : kNarrowCases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
    }
}

}  // namespace
