// The records of an action's units as skill execution and the command screens make them from
// battle units: snapshots that do not follow later changes of the unit.
#pragma once
#include <cstdint>

#include "battle/act/unit_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Serial, record, sides, silence, hiding and the area as both the start and the end.
void fill_pre_unit(act::pre_unit_t& record, unit::unit_t& unit);
// The acting unit: the base, its facing and, with `conditions`, its condition icons and auras.
void fill_user(act::user_t& record, unit::unit_t& unit, bool conditions);

}  // namespace rothmel::battle::logic
