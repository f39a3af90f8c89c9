// The factory's kind table: which class each effect kind makes. A kind's class is registered by
// one line in action_kinds.cpp; kinds outside 2..91 and those without a line make nothing.
#pragma once
#include <span>

#include "battle/logic/actions/action_factory.h"

namespace rothmel::battle::logic {

// Kinds the factory makes from table rows.
std::span<const action_kind_t> action_kind_table();
// Kinds the skill execution makes on a fixed row only (60, 64, 74): the factory gives null for
// them.
std::span<const action_kind_t> fixed_action_kind_table();

}  // namespace rothmel::battle::logic
