// The AI's judgement of a restoring row (kind 3): worth using on a unit whose vital stands low
// enough, by a chance that grows as the vital falls.
#pragma once
#include <cstdint>

#include "zentlib/data/table_records.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The acting NPC's decision engine, made on first need from its seeds advanced three steps.
Xorshift::xorshift_t<64>& decision_engine(unit::unit_t& actor);
// The chance of wanting the restore at vital ratio r, from btConfig 35 (exponent), 36 (low) and
// 37 (high).
double repair_ai_chance(double ratio);
bool repair_ai_wants(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row);
// 0 when wanted, else 2.
std::int32_t repair_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                            std::int32_t prior);

}  // namespace rothmel::battle::logic
