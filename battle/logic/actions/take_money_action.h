// Kind 62: a unit takes money from a target, by the row's cost rule at the target's level, never
// more than the target has or than the taker can still hold. A hostile taker robs the party's
// money and keeps away afterwards; a companion takes an enemy's money for the party.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class take_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    bool give_money(unit::unit_snapshot_t& target, std::int32_t amount);
};

// The party's money (0 while the variable was never stored) and its cap (btConfig 9).
std::int32_t party_money();
std::int32_t money_cap();
// The row's take rule: its mode, fixed amount and factor.
cost_rule_t take_rule_of(const info::skillinf_t& row);
// How much more the unit can hold: the party up to the cap, an enemy up to the int32 limit.
std::int32_t money_room(unit::unit_t& unit);
bool take_precheck(unit::unit_t& taker, unit::unit_t& target);
bool has_money(unit::unit_t& target, const info::skillinf_t& row);
std::int32_t take_ai_test(unit::unit_t& taker, unit::unit_t& target, const info::skillinf_t& row, std::int32_t prior);

}  // namespace rothmel::battle::logic
