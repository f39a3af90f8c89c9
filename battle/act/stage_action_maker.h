// The action order as the test stage reads it: the acting unit, the units it reaches with their
// results and HP, and what flies; filled as the battle logic fills it.
#pragma once
#include <memory>

#include "base/json.h"
#include "battle/act/order.h"

namespace rothmel::battle::act {

// {"order": "action", "unit", "record", "cell", "facing", "side", "marked", "motion", "skill",
//  "voices": [kinds], "focus": unit, "targets": [{"unit", "record", "cell", "side", "marked", "to", "result",
//  "hp": [before, after, max], "down", "voices", "pileup": {"unit", "record", "cell", "to"},
//  "crash": [before, after, max]}], "thrown": {"unit", "to", "height", "count", "pace", "kind"},
//  "warp": {"cell", "direction"}, "popped": [items], "valets": [units], "hold"}
std::shared_ptr<order_t> make_stage_action(const picojson::object& entry, std::int32_t width, std::int32_t height);

}  // namespace rothmel::battle::act
