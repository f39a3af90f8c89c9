// What every landed blow does to the unit it hurts, the attack's own and a counter's alike: the
// HP lowered under the survival rule of protected units, the change recorded, the attacked-by mask
// of an NPC, and the worn weapon's lines logged with the blow that made them.
#pragma once
#include <optional>

#include "battle/act/action.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/unit/unit_snapshot.h"

namespace rothmel::battle::logic {

// The damaged unit's HP after the blow, recorded on `record`. A protected unit keeps 1 HP against
// another unit's blow and is counted a survivor; against its own blow nothing changes, `record`
// is marked down and the answer is empty.
std::optional<double> land_blow_hp(act::unit_t& record, unit::unit_snapshot_t& damaged, unit::unit_t& attacker,
                                   double hp, double damage);

// The lines the player's worn weapon gives for a blow it made harmless to the target's race, kept
// on the target's snapshot until the blow's landing logs them. Only a blow being landed formats
// them: an estimate of the same damage leaves no line anywhere.
void keep_immunity_lines(const unit::unit_t& attacker, unit::unit_snapshot_t& target, const damage_result_t& result);

// The kept lines of the damaged unit, logged after the blow's own damage line and let go.
void log_pending_lines(act::action_t& order, unit::unit_snapshot_t& damaged);

}  // namespace rothmel::battle::logic
