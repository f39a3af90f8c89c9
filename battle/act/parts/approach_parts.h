// The acting unit's own moves during its action: the walk to where the battle logic put it,
// which pushes the rest of the action later by the walk's time, and the lunge out and back.
// Both play in the action's main motion only.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

// Walks the acting unit, and the units that move with it, to their end areas, the camera
// following a marked unit. Its prepare moves the action's anchors later by the walk's time and
// has the unit play "READY" meanwhile.
class user_move_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 14;

    explicit user_move_t(part_params_t& params);

    bool needs_prepare() const override { return true; }
    void prepare(play_context_t& context, action_t* action, double time, motion_clock_t& clock) const override;
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // How long the moves of a body at the time take: until the mode's anchor plus the offset,
    // but no later than the clock's latest, and no less than nothing.
    double walk_seconds(const motion_clock_t& clock, double time) const;

    std::int32_t mode;  // the anchor the walk ends at: 0 start, 1 200, 2 400, 3 800, 4 1000, others latest
    double offset;      // seconds after that anchor
    float move_value;   // handed to the acting unit's move unchanged
    bool move_flag;
};

// The lunge: out to a point and back to the acting unit's end cell.
class recipro_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 20;

    explicit recipro_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    std::uint32_t mode;  // 1: toward the centre of the action's home cells; others: the own end cell
    double delay;
    double out_time;
    double back_time;
    float offset_x;  // cells; NaN: none
    float offset_z;
};

// Seconds a unit takes from the centre of one area to the centre of the other: 0.1 s a cell, 0
// when they meet or either is missing.
double travel_time(const stratum::both_edge_t& from, const stratum::both_edge_t& to);

}  // namespace rothmel::battle::act
