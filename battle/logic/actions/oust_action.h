// Kind 23, the oust: the user takes a target's transferable conditions over.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class oust_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    void present_moved(unit::unit_snapshot_t& target, const std::vector<std::int32_t>& user_before,
                       const std::vector<std::int32_t>& target_before);
};

// A condition the target carries that the user may take (a companion takes none of those
// barred to the second side).
bool oust_target_ok(unit::unit_t& user, unit::unit_t& target);
// 0 when the target carries one, else 2.
std::int32_t oust_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                          std::int32_t prior);
// Moves every transferable condition of `from`, with its remaining turns, to `to`; true when any
// moved.
bool move_transferable_conditions(unit::unit_t& from, unit::unit_t& to, bool second_side);

}  // namespace rothmel::battle::logic
