// The log line that tells a condition ended: a fixed table from condition id to message, with
// the timing the line is placed at and the flag its sink reads.
#pragma once
#include <cstdint>

#include "base/basic_string.h"

namespace rothmel::battle::unit {

class unit_t;

// The end of 0x24000007 has two texts; callers pick one.
inline constexpr std::uint8_t kHoldEndVariants = 2;

struct removal_log_t {
    basic_string_t<char16_t> text;  // null: the ending is not told
    std::int32_t timing = 0;
    bool flag = false;
};

// The message of the condition's end with the unit's name put in; null for a condition
// without a line (or whose message the table lacks).
removal_log_t removal_log_text(const unit_t& unit, std::int32_t id, std::uint8_t variant);

}  // namespace rothmel::battle::unit
