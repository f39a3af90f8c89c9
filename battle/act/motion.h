// The motion of an attack or skill as data: a puppet motion name and the small presentation
// steps (parts) that play with it, each at a time measured from one of the action's anchors.
// The records are built once from "btMotion" and shared by every action that plays them, so a
// part keeps no state of its own between plays.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/basic_string.h"
#include "framework/driver.h"

namespace rothmel::battle::act {

class action_t;
class play_context_t;
struct motion_t;
struct timelines_t;

// Timing mode bits of a schedule slot: which anchors a part's time is measured from.
inline constexpr std::int32_t kModeStart = 0x100;
inline constexpr std::int32_t kMode200 = 0x200;
inline constexpr std::int32_t kMode400 = 0x400;
inline constexpr std::int32_t kMode800 = 0x800;
inline constexpr std::int32_t kMode1000 = 0x1000;
inline constexpr std::int32_t kModeMask = 0x1F00;

// Entry flag bits (bits 16-27 of an entry word) that choose a schedule.
inline constexpr std::uint32_t kFlagStruck = 1u << 16;
inline constexpr std::uint32_t kFlagUnmarked = 1u << 17;
inline constexpr std::uint32_t kFlagMoved = 1u << 19;
inline constexpr std::uint32_t kFlagStayed = 1u << 20;
inline constexpr std::uint32_t kFlagMarked = 1u << 26;
inline constexpr std::uint32_t kPartFlagMask = 0x0FFF0000u;

// A motion the acting unit plays before its own, for the first `start` seconds of the action
// (a walk up to the target); `length` is how long its own motion then lasts.
struct pre_motion_t {
    double start = 0.0;
    double length = 0.0;
    basic_string_t<char> name;
    std::int32_t mode = 0;
};

// The action's time anchors, in seconds from the start of its tracks. The action playback sets
// them before the parts are prepared; preparing parts may raise them.
struct motion_clock_t {
    double anchor_200 = 0.0;
    double anchor_400 = 0.0;
    double anchor_1000 = 0.0;
    double anchor_end = 0.0;
    double motion_tail = 0.0;
    double motion_base = 0.0;
    double anchor_800 = 0.0;
    double hit_mark = 0.0;
    double latest = 0.0;
    double anchor_400_extra = 0.0;
    double merge_lead = 0.0;
    bool step_flag = false;
    std::shared_ptr<const pre_motion_t> pre_motion;  // set by a part's prepare
};

// Where a part's body pushes its commands: one node on each of the action's two tracks, both
// starting at the part's resolved time.
struct part_drivers_t {
    driver::node_ptr track_a;
    driver::node_ptr track_b;
};

// One presentation step of a motion. The action may be null where a part is played without one
// (tools and tests).
class part_t {
public:
    part_t() = default;
    virtual ~part_t() = default;
    part_t(const part_t&) = delete;
    part_t& operator=(const part_t&) = delete;

    virtual bool marks_damage() const { return false; }
    virtual bool marks_exclusive() const { return false; }
    virtual bool needs_prepare() const { return false; }
    virtual void prepare(play_context_t& context, action_t* action, double time, motion_clock_t& clock) const;
    virtual void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
                      motion_clock_t& clock, const motion_t& motion, bool second_motion) const = 0;
};

using part_list_t = std::vector<std::shared_ptr<const part_t>>;
// mode -> time -> parts in file order; iterated mode ascending, then time ascending.
using part_schedule_t = std::map<std::int32_t, std::map<double, part_list_t>>;

struct motion_t {
    basic_string_t<char> name;  // upper case; empty when the record names none
    std::int32_t end_flags = 0;
    double end_time = 0.0;
    std::int32_t end_mode = 0;
    part_schedule_t parts;      // always played
    part_schedule_t parts_b16;  // struck hard
    part_schedule_t parts_b26;  // targets marked only
    part_schedule_t parts_b17;  // no marked targets
    part_schedule_t parts_b19;  // the user moved or crashed
    part_schedule_t parts_b20;  // the user stayed
    bool has_prepare = false;
    bool has_damage_part = false;
    bool has_exclusive_part = false;
    std::int32_t lead_value = 0;
};

// What the schedule choice reads of the action being played.
struct schedule_choice_t {
    std::int32_t strike_level = 0;
    bool has_secondary_targets = false;
    // The user's record answers has_crash, or its rectangle's low corner moves in the action.
    bool user_moved = false;
};

// The schedules played for the choice, in play order: always, one of three, one of two.
std::vector<const part_schedule_t*> chosen_schedules(const motion_t& motion, const schedule_choice_t& choice);

// The anchor a single mode bit (or no bit) measures from.
double mode_anchor(const motion_clock_t& clock, std::int32_t mode_bit);
// The absolute time of a schedule slot: its time after the anchor of its one mode bit, or, with
// two bits, the second anchor moved toward the time by the first anchor as a ratio.
double resolve_part_time(const motion_clock_t& clock, std::int32_t mode, double time);

// Lets every part that asks for it raise the clock's anchors, then raises the ends by the
// motion's end marker.
void prepare_motion_parts(const motion_t& motion, play_context_t& context, action_t* action,
                          const schedule_choice_t& choice, motion_clock_t& clock);
// Calls every chosen part's body with the two tracks' nodes at its resolved time.
void play_motion_parts(const motion_t& motion, timelines_t& timelines, play_context_t& context, action_t* action,
                       const schedule_choice_t& choice, motion_clock_t& clock, bool second_motion);

}  // namespace rothmel::battle::act
