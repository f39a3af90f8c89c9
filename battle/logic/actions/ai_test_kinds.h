// The AI target tests by effect kind. A kind's test is registered by one line in
// ai_test_kinds.cpp; a kind without a line has no test.
#pragma once
#include <cstdint>
#include <span>

#include "battle/logic/actions/ai_target_tests.h"

namespace rothmel::battle::logic {

struct ai_test_kind_t {
    std::int32_t kind = 0;
    ai_target_test_t test = nullptr;
};

std::span<const ai_test_kind_t> ai_test_kind_table();
// Null when the kind has no test.
ai_target_test_t ai_test_of_kind(std::int32_t kind);

// Kind 63: every candidate is good.
std::int32_t always_good_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                 std::int32_t prior);

}  // namespace rothmel::battle::logic
