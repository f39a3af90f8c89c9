// The AI's target test of the attack kind: whether a candidate is worth an attack row, or asks
// the evaluation to note the current direction instead. Changes no state.
#pragma once
#include <cstdint>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// 1 (note the direction) for a companion's blow at a sleeping candidate (condition 0x24000002)
// unless the row may strike sleepers, or for a row of the second class or with the threshold
// reaction for every class while the actor's chain partner lives; else 0 (a good target). The
// prior answer is not used.
std::int32_t attack_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                            std::int32_t prior);

}  // namespace rothmel::battle::logic
