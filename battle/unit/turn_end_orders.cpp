/*
 * Builds the speech requests and log lines of the turn ends and adds amounts without leaving the
 * 32-bit range.
 */
#include "battle/unit/turn_end_orders.h"

#include <algorithm>
#include <limits>

namespace rothmel::battle::unit {

std::vector<Interface::voice_request_t> speech_voices(unit_t& unit, std::int32_t occasion)
{
    std::vector<Interface::voice_request_t> voices;
    for (const speech_entry_t& line : unit.speech_lines(occasion))
        voices.push_back({line.race, line.zero, line.occasion});
    return voices;
}

void append_unit_line(act::order_list_t& orders, const unit_t& unit, const unit_t* other, const log_text_t& text,
                      double wait)
{
    std::unique_ptr<act::log_t> line;
    if (other != nullptr) {
        // With another party the line is addressed to both ids, the unit's first; otherwise the
        // unit's serial alone is enough.
        std::vector<std::int32_t> pair{order_id(unit), order_id(*other)};
        line = log_order_group_waiting(pair, text, wait);
    } else {
        line = log_order_unit_waiting(unit.serial, text, wait);
    }
    orders.push_back(unique_to_shared(line));
}

std::int32_t saturating_add(std::int32_t value, std::int64_t delta)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // delta may itself sit at a 64-bit limit: clamp it first so the sum cannot overflow.
    const std::int64_t bounded = std::clamp(delta, low - high, high - low);
    // The first clamp never alters the outcome, since its span already crosses the whole range:
    // -2147483648 + 4294967295 gives 2147483647. A sum such as 2147483000 + 1000 stops at
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp(std::int64_t{value} + bounded, low, high));
}

}  // namespace rothmel::battle::unit
