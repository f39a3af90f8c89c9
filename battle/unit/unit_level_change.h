// A unit's level moved by a step, with the HP the larger maximum brings and the log message.
#pragma once
#include <cstdint>

#include "base/basic_string.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::unit {

class unit_t;

struct unit_level_change_t {
    basic_string_t<char16_t> message;  // null when the level stayed
    level_change_t result;
    bool changed = false;
};

// The level becomes max(1, level + delta); a maximum HP grown by whole points adds them to the
// stored HP. The message is the "rose" text for an upward change, the "fell" text otherwise.
unit_level_change_t change_unit_level(unit_t& unit, std::int32_t delta);

}  // namespace rothmel::battle::unit
