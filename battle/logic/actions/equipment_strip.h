// Actions on what a player-side target wears. Kind 70 takes chosen pieces off (they stay in the
// bag); kind 68 takes them off and throws them down next to the target or scattered over the
// floor. Both land only when the target wears something it can lose, and then by the row's
// chance, drawn once per target and use.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class drop_or_unequip_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool is_hit(unit::unit_snapshot_t& target) override;

protected:
    // The record index worn in slot s (0 to 2) by the unit, when the row's mask allows the slot
    // and it may come off; npos otherwise.
    std::size_t strippable_in_slot(const unit::unit_t& unit, std::int32_t slot) const;
};

class unequip_t : public drop_or_unequip_t {
public:
    using drop_or_unequip_t::drop_or_unequip_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

class drop_equip_t : public drop_or_unequip_t, public has_global_before_compute_t {
public:
    using drop_or_unequip_t::drop_or_unequip_t;
    bool global_before_compute(target_list& targets) override;
};

}  // namespace rothmel::battle::logic
