// The attack's log lines: a group-2 line naming a unit and a number, appended to the order as a
// kind-4 line unless its text is empty.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "battle/support/log_entries.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// The lines of the damage a blow deals and of the HP it gives back.
inline constexpr std::int32_t kDamageLine = 14;
inline constexpr std::int32_t kRecoveredLine = 16;

// "<unit>" the unit's name, "<num>" the number's magnitude (held to the int32 range), "<col>" "[]".
log_text_t unit_number_line(std::int32_t id, const unit::unit_t& unit, std::int64_t number);
// The line's log order, or null for an empty text.
act::show_log_t<4>* push_attack_line(act::action_t& order, log_text_t text);

}  // namespace rothmel::battle::logic
