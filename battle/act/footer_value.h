// The values shown under a unit's actor, as the logic hands them to an order that rebuilds it.
#pragma once
#include <cstdint>

#include "base/basic_string.h"

namespace rothmel::battle::act {

struct footer_value_t {
    basic_string_t<char16_t> name;  // empty: the HP gauge instead
    double hp = 0.0;
    double max_hp = 0.0;
    std::int32_t dying = 0;
};

}  // namespace rothmel::battle::act
