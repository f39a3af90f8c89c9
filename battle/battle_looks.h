// The battle camera's looks: at the player, or framing the living bosses; and the test for the
// skip the player holds (Ctrl, the pad's second button, or fast-forward over a scene).
#pragma once
#include <optional>

#include "battle/battle_system.h"

namespace rothmel::battle {

// The centre (in cells) of the bounding sphere of the corner cells of every boss spawned with 1
// HP or more; none without one.
std::optional<stratum::float_point_t> boss_frame_centre(const system_t& system);

// Either Ctrl key down, the pad's second button down while no input cursor runs, or fast-forward
// on while a scene script is the top process.
bool skip_held();

}  // namespace rothmel::battle
