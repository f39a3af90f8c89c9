// Formatting of texts from the game data. A data text is never handed to the formatter as it
// stands: each of its conversions is first checked against the arguments the caller supplies
// (count and kind), and a text that does not fit them is shown as it stands.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace rothmel::camp {

// A number for %d %i %u %x %X %o %c, or a wide text for %s.
using text_argument_t = std::variant<std::int32_t, std::u16string_view>;

// The text filled with the arguments in order; "%%" gives "%". The text itself (logged once per
// call) when a conversion is malformed, lacks an argument or wants another kind.
std::u16string format_checked(std::u16string_view text, std::initializer_list<text_argument_t> arguments);

// The number in decimal digits.
inline std::u16string decimal_text(std::int32_t value) { return format_checked(u"%d", {value}); }

}  // namespace rothmel::camp
