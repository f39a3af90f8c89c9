// Whether a picked skill's effect rows find a facing plan worth a use: each row the AI weighs
// judges the plan's units through its kind's test. A plan goes when some row noted its facing,
// or when the rows judged units and none of them found a good one in it.
#pragma once
#include <vector>

#include "battle/logic/ai/facing_plans.h"

namespace rothmel::battle::logic {

void keep_worthy_plans(unit::unit_t& unit, const info::skillinf_t& skill, std::vector<direction_plan_t>& plans);

}  // namespace rothmel::battle::logic
