// A unit's down: its collapse, the script's "kill" or "seize" event, a wait for the motion, the
// capture effect and the end of its actor, all in one chain. Also the reduced form without
// motion, event or effect.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

struct down_t {
    std::int32_t unit = 0;
    std::int32_t sub_id = 0;  // handed to the script as "BtlParam"
    stratum::both_edge_t cells{};
    bool marked = false;       // the player's marked unit raises no event
    bool result_flag = false;  // "BtlResult" of a defeat
    bool vanish = false;       // gone at once: no motion, event or wait
    std::shared_ptr<const void> token;  // the caller's; the actor keeps it until destroyed
    std::int32_t kind = 0;     // 0 or less defeated; 1-5 captured variants
    bool motion_wait = false;  // the chain waits for the down motion
    bool short_wait = false;   // ... without the extra half second
};

// The down motion at `at`, and the actor keeping the token until it is destroyed.
void queue_down_motion(Interface::interface_t& facade, const start_t& at, std::int32_t unit,
                       const std::shared_ptr<const void>& token);
// The length of the unit's down motion; one without an end (a looping one) counts as none, so
// that no wait for it holds the battle for ever.
double down_motion_length(const Interface::interface_t& facade, std::int32_t unit);

// The two wait flags of the unit's btUnit row (none without a row).
void read_down_waits(std::int32_t sub_id, bool& motion_wait, bool& short_wait);

// Both return the end of the chain started at `start`.
driver::node_ptr present_down(const start_t& start, Interface::interface_t& facade, const down_t& down);
driver::node_ptr present_down_like(const start_t& start, Interface::interface_t& facade, std::int32_t unit, bool vanish,
                                   const std::shared_ptr<const void>& token, bool motion_wait, bool short_wait);

}  // namespace rothmel::battle::act
