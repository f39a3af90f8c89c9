/*
 * Checks how a number is put into a title file name and where the length limit lies.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "system/title/title_names.h"

namespace {

TEST(TitleFileNames, OneIntegerConversionIsFilledAndOtherPercentSignsStay)
{
    // The first integer conversion is filled: a%d_%d gives a2_%d. In %%d the second percent sign
    // starts it.
    const std::pair<std::string, std::string> cases[] = {
        {"item%d", "item2"},       {"item%03d", "item002"}, {"a%d_%d", "a2_%d"},   {"100%", "100%"},
        {"%s%d", "%s2"},           {"%%d", "%2"},           {"plain", "plain"},    {"%-4d|", "2   |"},
    };
    for (const auto& [pattern, expected] : cases) {
        const std::optional<std::string> name = FormatTitleFileName(pattern, 2);
        ASSERT_TRUE(name.has_value()) << pattern;
        EXPECT_EQ(*name, expected) << pattern;
    }
}

TEST(TitleFileNames, NamesPastTheLimitFail)
{
    EXPECT_TRUE(FormatTitleFileName(std::string(263, 'a'), 1).has_value());
    EXPECT_FALSE(FormatTitleFileName(std::string(264, 'a'), 1).has_value());
    EXPECT_FALSE(FormatTitleFileName("%999999999d", 1).has_value());
    // The digits of 12 bring the result to 264, one past the longest allowed 263.
    EXPECT_FALSE(FormatTitleFileName(std::string(262, 'a') + "%d", 12).has_value());
}

}  // namespace
