// Kind 45: bombs scattered around the user, nearest rings first, apart from every unit and one
// cell away from other bombs; each drop is recorded for its arc and the drop is announced. Kind
// 45's AI test keeps the NPC from dropping more while enough live objects stand.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/called_units.h"

namespace rothmel::battle::logic {

// The drop's btText line.
inline constexpr std::int32_t kBombDropLine = 157;

// P0 the bomb record, P1 and P2 the least and greatest count, P3 the AI's limit of live hostile
// objects, P4 the least distance from the user. Always true.
class take_bomb_t : public action_t, public has_global_before_compute_t, public base_call_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

std::int32_t take_bomb_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                               std::int32_t prior);

}  // namespace rothmel::battle::logic
