// Fills a translated question text with its values. The texts come from data, so only the
// conversions each text is known to hold are filled, in order (%s a text, %03d a number); any
// other percent sequence is copied as it stands and never reads a value.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rothmel::sysmenu {

using format_value_t = std::variant<std::u16string, std::int32_t>;

std::u16string FillExpected(const std::u16string& text, const std::vector<format_value_t>& values);

}  // namespace rothmel::sysmenu
