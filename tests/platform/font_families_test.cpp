/*
 * Asks family_installed for seven names and checks each answer: case does not matter, while an
 * empty name or one that merely begins like an installed family is not found.
 */
#include "platform/fonts/font_families.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFamilies, OnlyInstalledFamiliesAreFound)
{
    struct Case {
        const char* family;
        bool installed;
    };
    // The install script brings DejaVu and Noto Sans CJK.
    const Case cases[] = {
        {"DejaVu Sans", true},       {"dejavu sans", true},   {"DejaVu Sans Mono", true},
        {"Noto Sans CJK JP", true},  {"No Such Face", false}, {"", false},
        {"DejaVu Sans Extra", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rothmel::fonts::family_installed(c.family), c.installed) << c.family;
}

}  // namespace
