// The AI's target tests of the condition kinds: whether a candidate is worth a row that puts,
// cures or copies conditions. Answers: 0 a good target, 2 not a good target. None changes state.
#pragma once
#include <cstdint>

#include "battle/logic/actions/ai_target_tests.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Whether putting the row's condition on `candidate` helps `actor`: a foe that lacks it, or an
// ally that lacks it and is not immune.
bool condition_ai_useful(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row);
std::int32_t condition_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                               std::int32_t prior);
// The row's condition, or any curable one for the wildcard id.
bool has_curable_condition(unit::unit_t& unit, const info::skillinf_t& row);
// A row that cures a whole side is never judged for a single candidate.
std::int32_t refresh_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                             std::int32_t prior);
// Good when the actor carries a condition it may copy onto the candidate that the candidate lacks.
std::int32_t copy_conditions_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                     std::int32_t prior);

}  // namespace rothmel::battle::logic
