// Texts from data that carry one argument: the text's first conversion of the argument's kind
// (%s or %S for a text, %d, %i or %u for a number, with their flags, width and precision) is
// formatted with the argument through the platform formatter; "%%" gives "%", and every other
// '%' is copied as it stands, so a data text can never read further arguments.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rothmel {

std::u16string fill_text_argument(std::u16string_view text, std::u16string_view argument);
std::u16string fill_text_argument(std::u16string_view text, std::int32_t argument);

}  // namespace rothmel
