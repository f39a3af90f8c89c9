// Effect kind 2, the attack: per target the hit test, the cooperative blow of adjacent partners
// or the user's own damage, and landing it on the target with its log lines.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/condition_source.h"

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
        bool secondary = false;
        // The order's battle flag.
        bool battle_flag = false;
        // Turned back by the target: the damage lands on the user, told from the target's side.
        bool reflected = false;
    };
    // Lowers the damaged unit's HP (a protected unit survives another's blow with 1 HP), records
    // the change on the subject, writes the damage lines and the hurt unit's events, and runs the
    // after-hit routines: the attacker's TP and HP drains, the hurt unit's counter-attack and the
    // reactions it queues.
    // `record` is the damaged unit's record in the order: its subject, or the user's own record
    // when the blow was reflected.
    bool apply_damage(act::unit_t& record, unit::unit_snapshot_t& damaged, unit::unit_snapshot_t& attacker,
                      const condition_source_t& source, const blow_t& blow);

private:
    // One landed blow as the after-hit routines see it.
    struct landing_t {
        act::unit_t& record;
        unit::unit_snapshot_t& damaged;
        unit::unit_snapshot_t& attacker;
        const condition_source_t& source;
        const blow_t& blow;
    };

    bool spared(const unit::unit_snapshot_t& target) const;
    double partners_damage(unit::unit_snapshot_t& target, const target_list& targets, double hp,
                           bool reflected) const;
    bool uses_stats_record() const;
    bool class_bit() const;
    // The blow of the user, or of the partners beside the target on a cooperative row.
    blow_t blow_at(act::subject_t& subject, unit::unit_snapshot_t& target, const target_list& targets,
                   condition_source_t& source, bool reflected);
    // The item the skill is used with, or null.
    const item_t* used_item() const;
    void count_hit(unit::unit_snapshot_t& target, const blow_t& blow) const;

    void add_hurt_events(const landing_t& landing) const;
    void drain_tp(const landing_t& landing) const;
    // The struck unit answers a physical blow with the skills its passive-46 entries name.
    void counter_attack(const landing_t& landing) const;
    void drain_hp(const landing_t& landing) const;
    void note_transformation(const landing_t& landing) const;
    void queue_hp_threshold_reaction(const landing_t& landing) const;
    void queue_hit_count_reaction(const landing_t& landing) const;
};

}  // namespace rothmel::battle::logic
