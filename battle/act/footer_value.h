// The values shown under a unit's actor: a name in place of the HP gauge (null: the gauge), the
// HP against its maximum, and whether the unit is dying.
#pragma once
#include <cstdint>
#include <limits>

#include "base/basic_string.h"

namespace rothmel::battle::act {

struct footer_value_t {
    basic_string_t<char16_t> name;
    double hp = std::numeric_limits<double>::quiet_NaN();
    double max_hp = 0.0;
    std::int32_t dying = 0;
};

}  // namespace rothmel::battle::act
