// Effect kind 2, the attack: per target the hit test, the cooperative blow of adjacent partners
// or the user's own damage, and landing it on the target with its log lines.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class attack_t : public action_t, public has_is_hit_t, public has_global_before_compute_t {
public:
    using action_t::action_t;

    bool compute_with_targets(subject_ref_t subject, unit::unit_snapshot_t& target, target_list& targets) override;
    bool is_hit(unit::unit_snapshot_t& target) override;
    bool global_before_compute(target_list&) override { return true; }
    bool counts_for_outcome() const override { return false; }

    // What one blow leaves to land: the damage and the rolls' results.
    struct blow_t {
        double hp = 0.0;  // the damaged unit's HP before the blow
        double damage = 0.0;
        bool lethal = false;
        bool critical = false;
    };
    // Lowers the damaged unit's HP (a protected unit survives another's blow with 1 HP), records
    // the change on the subject and writes the damage lines.
    bool apply_damage(subject_ref_t subject, unit::unit_snapshot_t& damaged, unit::unit_snapshot_t& attacker,
                      const blow_t& blow);

private:
    bool spared(const unit::unit_snapshot_t& target) const;
    double partners_damage(const unit::unit_snapshot_t& target, const target_list& targets, double hp) const;
};

}  // namespace rothmel::battle::logic
