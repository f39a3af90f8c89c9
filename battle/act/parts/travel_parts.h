// The part kinds that carry units from cell to cell without walking: warps, rises, falls,
// knock-backs and tosses.
#pragma once
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

void register_travel_parts(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
