#include "camp/text/checked_format.h"

#include <gtest/gtest.h>

namespace rothmel::camp {
namespace {

struct format_case_t {
    std::u16string text;
    std::u16string expected;
};

TEST(CheckedFormat, ConversionsThatFitTheArgumentsAreFilled)
{
    const std::vector<format_case_t> cases = {
        {u"%d/%d (%s%d)", u"12/7 (+5)"},
        {u"%3d%%|%-4d|%05d", u" 12%|7   |00005"},
        {u"[%s]", u"[12]"},
        {u"%I32d and %ld", u"12 and 7"},
        {u"no conversion", u"no conversion"},
    };
    const std::u16string plus = u"+";
    EXPECT_EQ(format_checked(cases[0].text, {12, 7, plus, 5}), cases[0].expected);
    EXPECT_EQ(format_checked(cases[1].text, {12, 7, 5}), cases[1].expected);
    EXPECT_EQ(format_checked(cases[2].text, {std::u16string_view(u"12")}), cases[2].expected);
    EXPECT_EQ(format_checked(cases[3].text, {12, 7}), cases[3].expected);
    EXPECT_EQ(format_checked(cases[4].text, {12}), cases[4].expected);
}

TEST(CheckedFormat, ATextThatDoesNotFitShowsAsItStands)
{
    const std::vector<std::u16string> texts = {
        u"%s",          // a number where a text is wanted
        u"%d %d",       // more conversions than arguments
        u"%n",          // a conversion nobody supplies
        u"%*d",         // a width read from the arguments
        u"%99999d",     // a huge width
        u"100%",        // a lone percent at the end
        u"%S",          // a narrow text
        u"%f",          // a floating-point number
    };
    for (const std::u16string& text : texts)
        EXPECT_EQ(format_checked(text, {5}), text) << std::string(text.begin(), text.end());
    EXPECT_EQ(format_checked(u"%d", {std::u16string_view(u"x")}), u"%d");
}

}  // namespace
}  // namespace rothmel::camp
