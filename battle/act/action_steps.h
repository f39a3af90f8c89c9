// The steps of one play of an action, over the state the steps share: the two tracks, the
// clock, the action token and what the motion lookup found. Only the action playback uses them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/basic_string.h"
#include "battle/act/action.h"
#include "battle/act/motion.h"
#include "battle/act/timeline.h"

namespace rothmel::battle::act {

struct action_play_t {
    action_play_t(action_t& played, play_context_t& batch, Interface::interface_t& presentation, timelines_t tracks)
        : action(played), context(batch), facade(presentation), timelines(std::move(tracks))
    {
    }

    action_t& action;
    play_context_t& context;
    Interface::interface_t& facade;
    timelines_t timelines;
    motion_clock_t clock;
    // Kept alive by the commands that hold the action until its track has played.
    std::shared_ptr<std::int32_t> token = std::make_shared<std::int32_t>(0);
    const motion_t* motion = nullptr;        // the action's record
    const motion_t* throw_motion = nullptr;  // the thrower's record, with a thrown object
    basic_string_t<char> name;               // the acting unit's motion; empty: none
    std::int32_t mode = 3;
    bool parts_played = false;
    bool camera_request = false;  // the action asks for a camera move (again near the hit)
    bool camera_stored = false;   // the start stored the camera goal as pending
};

// Flag bytes of a btUnit row; false without a row.
bool unit_row_flag(const info::unitinf_t* row, std::size_t byte, std::uint8_t bit);
// Bit 0 of the flags: the unit the player controls.
inline bool is_marked(const pre_unit_t& record) { return (record.flags & 0x01) != 0; }
inline bool is_quiet(const pre_unit_t& record) { return record.voiceless != 0; }
cell_rect_t to_cell_rect(const stratum::both_edge_t& cells);
stratum::both_edge_t to_both_edge(const cell_rect_t& cells);

// The race operation command of the hook, for no units.
driver::node_ptr race_operation(const Interface::interface_t& facade, std::int32_t sub_id, std::int32_t operation);

// Stamps the warp serial, or resets the count for an action without a warp.
void stamp_warp_serial(action_t& action);
// The next action serial, never 0; written back to the counter.
std::int32_t next_action_serial();

// The camera at the start: the goal, and the move the skill and the acting unit ask for.
void play_start_camera(action_play_t& play);
// The camera near the hit, for an action that asked for a move.
void play_hit_camera(action_play_t& play);

// The acting unit shown and its conditions set, before the camera.
void show_user(action_play_t& play);
// The acting unit turns to its facing, and the cue effect plays.
void play_stance(action_play_t& play);
// What the parts' schedules are chosen by.
schedule_choice_t schedule_choice_of(const action_t& action);
// The clock of a motion's timing, before any part raised it.
motion_clock_t clock_of_timing(const puppet::motion_timing_t& timing);
// A throw: the anchors of the hit move behind the object's flight.
void lead_throw(motion_clock_t& clock, const thrown_t& thrown);
// The clock before the parts are prepared: the timing's, led by a thrown object's flight, its
// anchor_1000 kept within the motion unless capture voices wait for the end.
motion_clock_t action_clock(const puppet::motion_timing_t& timing, const thrown_t* thrown, std::uint8_t voice_flags);
// After the parts were prepared: anchor_1000 lies beyond anchor_400, and anchor_800 and the hit
// mark follow it.
void settle_anchors(motion_clock_t& clock, bool thrown);
// The motion name, its timing, the clock, the serial and the prepared parts.
void time_action(action_play_t& play);
// The acting unit's puppet motion, with the motion of a walk before it.
void play_user_motion(action_play_t& play);

// The closing commands and the holds the next orders wait for; returns the action track's end.
driver::node_ptr close_action(action_play_t& play);

}  // namespace rothmel::battle::act
