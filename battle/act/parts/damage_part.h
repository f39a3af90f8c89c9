// The moment the targets of a blow are seen to take it: they turn to the blow, play their reaction
// motion, go down, are knocked into one another, and side targets flinch and step away.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "battle/act/unit_records.h"
#include "presentation/interface/paths.h"

namespace rothmel::battle::act {

class damage_t final : public part_t {
public:
    // Flags of `reaction`; 0 only lets hidden targets show again.
    static constexpr std::int32_t kReactionMotions = 1;
    static constexpr std::int32_t kTurnToBlow = 2;
    static constexpr std::int32_t kNoDown = 8;

    explicit damage_t(part_params_t& params);

    bool marks_damage() const override { return true; }
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // 11 moved by the offset, kept within 11 to 111.
    std::int32_t reaction_motion() const;
    // A side target's short step away from the blow, held out until the hit's end.
    static Interface::step_params_t flinch_step(const subject_t& target, const motion_clock_t& clock);

    std::int32_t reaction;
    std::int32_t motion_offset;
};

}  // namespace rothmel::battle::act
