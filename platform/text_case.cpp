/*
 * Compares two strings unit by unit through a fold applied to both sides, so neither input is
 * copied or changed.
 */
#include "platform/text_case.h"

#include <algorithm>

#include "platform/fs.h"

namespace rothmel::platform {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Views of different lengths are unequal before any unit is folded.
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return ToUpperChar(x) == ToUpperChar(y); });
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace rothmel::platform
