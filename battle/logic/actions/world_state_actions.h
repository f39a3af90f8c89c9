// Actions on the state of the whole floor rather than on a target: kind 72 darkens the floor and
// kind 76 stops (or keeps stopping) time, both kept in the battle's field conditions. Kind 30
// only makes its targets count as hit, and kind 91 does the same without a hit test.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class dark_kfh_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class the_world_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class hit_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;
};

class nothing_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

// The darkness order's request key for a darkness the field holds (set by the action, shown
// again by a restore).
inline constexpr std::int32_t kDarknessRequest = 1;

// The darkness the screen shows for the value d on a terrain of that scale (none: d itself).
float shown_darkness(float darkness, const std::optional<float>& terrain_scale);

}  // namespace rothmel::battle::logic
