// Kind 37: a thief takes one item. A hostile thief robs the party's inventory by the theft
// weights of the item races and then keeps away for a while; a companion (or another enemy) takes
// what an enemy carries, or from empty hands an item found on it. The player never steals and a
// companion is never robbed; the same tests serve the hit test, the effect and the AI.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class steal_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    bool steal_from_party(unit::unit_snapshot_t& target);
    bool steal_from_enemy(unit::unit_snapshot_t& target, unit::unit_t& enemy);
    bool give_stolen_item(unit::unit_snapshot_t& target, const item_t& item, std::int32_t message);
};

// The theft weight of an unequipped item of the race; 0 for races the table leaves out.
double theft_weight(std::int32_t race);
// Whether the thief may try the target at all.
bool steal_precheck(unit::unit_t& thief, unit::unit_t& target);
// Whether the target holds something this thief would take.
bool has_stealable(unit::unit_t& target, const info::unitinf_t* thief_record);
std::int32_t steal_ai_test(unit::unit_t& thief, unit::unit_t& target, const info::skillinf_t& row, std::int32_t prior);

}  // namespace rothmel::battle::logic
