// The acting unit stepping out for its blow, and chosen targets stepping back under it, held out
// until one of the action's anchors.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "battle/act/unit_records.h"
#include "presentation/interface/paths.h"

namespace rothmel::battle::act {

class step_t final : public part_t {
public:
    explicit step_t(part_params_t& params);

    bool needs_prepare() const override { return true; }
    void prepare(play_context_t& context, action_t* action, double time, motion_clock_t& clock) const override;
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // How long a step stays out: until the chosen anchor and the lead, never past `latest`.
    double hold(const motion_clock_t& clock, double time) const;
    // The step command's parameters for one unit; with an aim point it steps toward it.
    Interface::step_params_t step_params(const pre_unit_t& unit, std::int32_t direction,
                                         std::int32_t user_direction, double hold,
                                         std::shared_ptr<Interface::warp_t> warp,
                                         std::optional<stratum::float_point_t> aim) const;

    float amount_a;
    float amount_b;
    double time_a;
    double time_b;
    double lead;
    std::int32_t end_anchor;
    float reach;
    bool step_actor;
    bool step_targets_plain;
    bool step_targets_marked;
    bool step_targets_struck;
    bool aim_at_actor;
    bool keep_reach;
};

// The side length of the unit in cells from its btUnit row; 1 without a row.
std::int32_t unit_size(const pre_unit_t& unit);

}  // namespace rothmel::battle::act
