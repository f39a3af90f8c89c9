// Battle log messages about a unit: a message of the log group with the unit's name put in, as
// the shared text the log orders carry.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/basic_string.h"

namespace rothmel::battle::unit {

class unit_t;

// The log group's message, empty when the table has none.
std::u16string log_message(std::int32_t id);
// The message with "<unit>" filled by the unit's name in its side's colour; empty when there is
// no message.
std::u16string unit_log_message(std::int32_t id, const unit_t& unit);
// The message with "<str>" filled by the text.
std::u16string put_str(std::u16string_view message, std::u16string_view text);
// An empty text stays null.
basic_string_t<char16_t> shared_text(const std::u16string& text);

}  // namespace rothmel::battle::unit
