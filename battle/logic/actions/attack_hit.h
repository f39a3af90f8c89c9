// Whether an attack hits one target: the marks a target keeps for the whole skill use answer at
// once, then the action's memo; otherwise the fixed rules, the target's passives 36 and 105 and
// the row's hit percentage decide, and the answer is remembered for the target.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/support/hit_tests.h"
#include "battle/unit/unit_snapshot.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::logic {

// `resistance` is the condition family's resistance test of the target (2: not resistible this
// way), asked only for a target with passive 36. A use on fixed statistics misses living targets.
bool attack_hit_test(hit_memo_t& memo, unit::unit_snapshot_t& target, const info::skillinf_t& row,
                     bool stats_record, const std::function<std::int32_t()>& resistance);

}  // namespace rothmel::battle::logic
