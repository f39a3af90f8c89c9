/*
 * Passes the same registry to the strike, travel and stage groups in turn, so each can add its
 * kinds.
 */
#include "battle/act/parts/part_kinds_setup.h"

#include "battle/act/parts/stage_parts.h"
#include "battle/act/parts/strike_parts.h"
#include "battle/act/parts/travel_parts.h"

namespace rothmel::battle::act {

void register_game_part_kinds(part_kinds_t& kinds)
{
    register_strike_parts(kinds);
    register_travel_parts(kinds);
    register_stage_parts(kinds);
}

}  // namespace rothmel::battle::act
