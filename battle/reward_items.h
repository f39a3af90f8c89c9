// The rewards of a cleared room or a defeated boss (the scripts' _BTL_AddRewardItem): equipment
// for the player characters 10, 20 and 30 and items of unit types 8 to 10, rolled from the
// difficulty's and the dungeon mode's drop tables at the floor's level until each category holds
// its quota for the reward rank (game variable 13, 1 to 3), then scattered around the cell in the
// rank's fixed order; the difficulty's bonus items; and the boss's kotodama or youkon bonus. The
// battle's item and acquisition engines are the same afterwards, so rewards change no later draw.
#pragma once
#include <cstdint>

#include "dungeon/floor_geometry.h"

struct lua_State;

namespace rothmel::battle {

class system_t;
struct defeat_drop_state_t;

struct reward_request_t {
    // A missing coordinate asks for the middle of the floor's first room.
    stratum::horizontal_t cell{stratum::kMissing, stratum::kMissing};
    std::int32_t direction = 4;
    // Bonus items only from the single-precision epsilon on.
    float bonus_gate = 0.0f;
    // The boss whose kotodama or youkon the result reports; 0 none.
    std::int32_t bonus_unit = 0;
    // Leaves out items whose record has 0x02 in flag byte 68.
    bool exclude = false;
};

// The kotodama grade (1 to 15) when one was granted, minus the youkon amount when youkon was,
// else 0.
std::int32_t add_reward_items(system_t& system, const defeat_drop_state_t& drops, lua_State* state,
                              const reward_request_t& request);

}  // namespace rothmel::battle
