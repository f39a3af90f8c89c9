// Small effects that run apart from the targets or last beyond the use: kind 86 queues a skill to
// follow the player's use, kind 84 hands a skill over to run later by priority, and kind 80 moves
// the dungeon's bonuses to the player's maximum HP and TP for good.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class ensuite_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    void global_after_compute(target_list& targets, std::int32_t reach) override;
};

class handover_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    void global_after_compute(target_list& targets, std::int32_t reach) override;
};

class append_vital_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    void change_max_hp(unit::unit_t& unit, float change);
    void change_max_tp(unit::unit_t& unit, std::int32_t change);
};

// The bonuses stay within this many points either way.
inline constexpr std::int32_t kVitalBonusLimit = 99999;

}  // namespace rothmel::battle::logic
