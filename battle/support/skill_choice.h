// The NPC's pick among weighted alternatives, with a memory that damps repeats: a minor
// alternative that was also the last pick is drawn again without itself once its run is long
// enough for its share.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/controllers.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

struct choice_t {
    double weight = 0.0;
    std::uint8_t value = 0;
};

// Counts the run of v in the memory; returns v.
std::uint8_t record_choice(logic::choice_memory_t& memory, std::uint8_t value);

// Alternatives of weight 0 or less (or NaN) leave the list; none left gives the fallback,
// unrecorded, and one left is picked without a draw. Otherwise the stored engine steps once and a
// copy of it draws; the list ends sorted heaviest first (equal weights: larger value first).
std::uint8_t choose_with_memory(Xorshift::xorshift_t<64>& engine, std::vector<choice_t>& alternatives,
                                std::uint8_t fallback, logic::choice_memory_t& memory);

}  // namespace rothmel::battle
