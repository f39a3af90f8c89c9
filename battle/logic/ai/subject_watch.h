// What an NPC learns from the subjects of a use it made toward a remembered enemy: when none of
// them stood on the remembered cell, the enemy is no longer there and the memory goes.
#pragma once
#include "battle/logic/turn/execute_skill.h"

namespace rothmel::battle::logic {

// Handed to the use, which calls it with its subjects before it returns.
subjects_callback_t watch_action_subjects(unit::unit_t& unit);

// Whether no subject's rectangle before the action holds the cell (x + z * floor width); an
// invalid cell is held by none.
bool subjects_miss_cell(const std::vector<act::subject_t>& subjects, std::int32_t cell);

}  // namespace rothmel::battle::logic
