/*
 * Adds no kind directly; it passes the table on to the warp and knock-back registrations.
 */
#include "battle/act/parts/travel_parts.h"

#include "battle/act/parts/knock_back_parts.h"
#include "battle/act/parts/warp_parts.h"

namespace rothmel::battle::act {

void register_travel_parts(part_kinds_t& kinds)
{
    register_warp_parts(kinds);
    register_knock_back_parts(kinds);
}

}  // namespace rothmel::battle::act
