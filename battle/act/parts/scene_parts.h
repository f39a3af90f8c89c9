// Parts that steer what surrounds an action rather than its units: the camera's turn to the
// marked target at the end, the battle music, and a part whose only effect is being scheduled.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

// Stops the camera following and points it at the end area of the first marked target.
class end_regard_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 22;

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;
};

// Mode 1 keeps the playing music and fades it out (music command 0), mode 2 stops it (command 1);
// other modes do nothing.
class resume_music_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 23;

    explicit resume_music_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    std::int32_t mode;
};

// Shows nothing: it only takes its place in a schedule.
class support_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 25;

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;
};

}  // namespace rothmel::battle::act
