// The log line that tells a condition went on a unit, and the display marker some conditions
// show beside it.
#pragma once
#include <cstdint>
#include <string>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

struct condition_line_t {
    std::u16string text;
    std::int32_t marker = 0;
};

// Empty when not `shown` or for a condition without a line. The text names the unit and differs
// for a unit that carried the condition `before`; the marker shows when forced or new.
condition_line_t condition_log_line(const info::conditioninf_t& condition, const unit::unit_t& unit, bool force,
                                    bool shown, bool before);

}  // namespace rothmel::battle::logic
