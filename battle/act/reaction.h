// How the units an action reached react once its blow lands: their HP displays, the crash costs
// of the units knocked into one another, the player's gauges, the pop-up mark and the hurt voice.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/timeline.h"
#include "battle/act/unit_records.h"
#include "framework/driver.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::act {

// What a reaction reads of the action being played.
struct reaction_scene_t {
    const info::skillinf_t* skill = nullptr;  // the action's skill row
    const unit_t* user = nullptr;             // the acting unit's record
    bool marks_at_source = false;             // hit displays go to the acting unit
    bool strike_flag = false;
};

// How much earlier than the action's hit anchor the reactions start, by the skill's flags.
double reaction_delay(const reaction_scene_t& scene, const motion_clock_t& clock);
// The size of the pop-up mark for the direction the blow came from.
float pop_mark_size(std::int32_t strike_class);
// One record has side bits and the other none.
bool opposite_sides(std::int32_t flags, std::int32_t other_flags);
// Where a crash is shown: where the unit ended, or one cell back against the crash's direction
// when it did not move.
stratum::both_edge_t crash_display_cells(const crash_t& crash);

}  // namespace rothmel::battle::act
