/*
 * Walks the text once from left to right and puts in the next value where the conversion for that
 * value's own type stands; otherwise the character is copied and the value keeps waiting.
 */
#include "system/menus/expected_format.h"

#include <string_view>

namespace rothmel::sysmenu {
namespace {

constexpr std::u16string_view kText = u"%s";
constexpr std::u16string_view kNumber = u"%03d";

// The sign counts towards the width of three: 7 gives 007, -5 gives -05, and 1234 stays whole.
std::u16string ThreeDigits(std::int32_t value)
{
    std::string digits = std::to_string(value);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    while (digits.size() < 3 - (negative ? 1u : 0u)) digits.insert(digits.begin(), '0');
    if (negative) digits.insert(digits.begin(), '-');
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string FillExpected(const std::u16string& text, const std::vector<format_value_t>& values)
{
    std::u16string out;
    std::size_t next = 0;
    const std::u16string_view view(text);
    for (std::size_t i = 0; i < view.size();) {
        // Once the values have run out, later conversions are copied as they stand. Inserted text
        // is not scanned again.
        if (next < values.size() && view[i] == u'%') {
            const auto* string = std::get_if<std::u16string>(&values[next]);
            const std::u16string_view wanted = string != nullptr ? kText : kNumber;
            if (view.substr(i, wanted.size()) == wanted) {
                out += string != nullptr ? *string : ThreeDigits(std::get<std::int32_t>(values[next]));
                ++next;
                i += wanted.size();
                continue;
            }
        }
        out += view[i++];
    }
    return out;
}

}  // namespace rothmel::sysmenu
