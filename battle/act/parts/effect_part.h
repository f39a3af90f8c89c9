// A skill's travelling effect from the acting unit toward its targets. Preparing it measures the
// effect's times and moves the action's anchors so that the hit and the end meet its impact.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "battle/act/unit_records.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

// Skill ids that choose the effect's target points.
inline constexpr std::int32_t kEffectAtReference = 0x220000F1;
inline constexpr std::int32_t kEffectAtAllTargets = 0x220000F3;
inline constexpr std::int32_t kEffectAtFlaggedStruck = 0x220000F8;
inline constexpr std::int32_t kEffectAtFlaggedStruckToo = 0x220000FC;

// What the range lookup of the effect part is asked.
struct effect_range_query_t {
    std::int32_t skill_id = 0;
    const pre_unit_t* user = nullptr;  // the acting unit's record, whose maps extendable ranges read
    std::int32_t reach = 0;            // the reference rectangle's width
    std::int32_t direction = 0;        // the acting unit's facing
    stratum::both_edge_t origin;       // the rectangle the range's offsets are placed on
    std::int32_t focus_unit = 0;
};
// The cells of the skill's range placed on the reference rectangle: the range record for the
// reach, its offsets for the direction sorted without duplicates. Filled by the targeting side;
// unset, the effect aims at the reference rectangle's centre.
using effect_range_cells_t = std::function<std::vector<stratum::horizontal_t>(const effect_range_query_t& query)>;
effect_range_cells_t& effect_range_cells();

// The three times of an effect (seconds) and the anchors they move.
struct effect_times_t {
    double hit = 0.0;
    double after = 0.0;
    double length = 0.0;
};
void move_anchors_to_effect(motion_clock_t& clock, double time, const effect_times_t& times);

class effect_t final : public part_t {
public:
    explicit effect_t(part_params_t& params);

    bool needs_prepare() const override { return prepare_enabled; }
    void prepare(play_context_t& context, action_t* action, double time, motion_clock_t& clock) const override;
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // The rectangle the effect is measured and aimed from.
    stratum::both_edge_t reference(const action_t& action) const;
    // The points the effect travels to, and whether it follows the acting unit's puppet.
    std::vector<stratum::float_point_t> target_points(action_t& action) const;
    bool follows_actor() const;

    std::uint32_t effect_no;
    std::int32_t skill_id;
    bool prepare_enabled;
    bool from_alternate;
    bool follow_actor;
};

}  // namespace rothmel::battle::act
