// What every landed blow leaves in the log besides its damage line: the worn weapon's lines,
// made only for a blow that lands.
#pragma once
#include "battle/act/action.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/unit/unit_snapshot.h"

namespace rothmel::battle::logic {

// The lines the player's worn weapon gives for a blow it made harmless to the target's race, kept
// on the target's snapshot until the blow's landing logs them. Only a blow being landed formats
// them: an estimate of the same damage leaves no line anywhere.
void keep_immunity_lines(const unit::unit_t& attacker, unit::unit_snapshot_t& target, const damage_result_t& result);

// The kept lines of the damaged unit, logged after the blow's own damage line and let go.
void log_pending_lines(act::action_t& order, unit::unit_snapshot_t& damaged);

}  // namespace rothmel::battle::logic
