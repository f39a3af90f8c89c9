// Parts that move units without walking: the hard-struck targets warp away from where they stood
// or drop in where they now stand, the acting unit rises out of its start area, or falls onto the
// cells it stood on and steps back to its own. Each places the units at once, marks the spot with
// the one-shot effects 40 and 41 and lets a lasting actor command do the movement.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

// The one-shot effects that mark a warp: the flash where a unit lands, and the burst around it.
inline constexpr std::int32_t kWarpFlashSingly = 40;
inline constexpr std::int32_t kWarpBurstSingly = 41;

class warp_t final : public part_t {
public:
    static constexpr std::uint32_t kFromStart = 1;  // at the targets' start areas, rising away
    static constexpr std::uint32_t kAtEnd = 2;      // at their end areas, dropping in

    explicit warp_t(part_params_t& params);
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
              motion_clock_t& clock, const motion_t& motion, bool second_motion) const override;

    const std::uint32_t mode;
};

class rise_t final : public part_t {
public:
    explicit rise_t(part_params_t& params);
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
              motion_clock_t& clock, const motion_t& motion, bool second_motion) const override;

    const double seconds;  // of the launch
};

class fall_t final : public part_t {
public:
    explicit fall_t(part_params_t& params);
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
              motion_clock_t& clock, const motion_t& motion, bool second_motion) const override;

    const double fall_time;    // of the sinking onto the old cells
    const double pause;        // between the landing effects and the way back
    const double return_time;  // of the step back
    const float return_value;  // the step back's hop
};

void register_warp_parts(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
