// Actions that move a unit's vitals without an attack: kind 3 restores (or changes) a vital by an
// amount computed from a stat, kind 26 lowers one by a fixed amount, and kind 58 gives the player
// TP after a use that dealt damage.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class repair_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

private:
    // The amount to add and the floor of the new value.
    struct amount_t {
        double amount = 0.0;
        double floor = 0.0;
    };
    amount_t restore_amount(const unit::unit_snapshot_t& target) const;
    double boosted_by_passive_115(double amount, std::int32_t source_stat) const;
    void note_events(act::subject_t& subject, const unit::unit_snapshot_t& target, double amount, double before,
                     double after) const;
};

class down_mtg_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

private:
    bool guarded(const unit::unit_snapshot_t& target, std::int32_t lowered) const;
    void note_events(act::subject_t& subject, double before, double amount) const;
};

class add_tp_t : public action_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    void global_after_compute(target_list& targets, std::int32_t reach) override;
};

// The seal of a target's passive 45 keeps the row from healing it (the word for the user's side
// or for the other side).
bool heal_seal_rejects(const info::skillinf_t& row, unit::unit_t& user, unit::unit_t& target);

}  // namespace rothmel::battle::logic
