// The test stage's skill actions aimed as the battle aims them: the list's units stand on an open
// floor of the list's size, moved along as the earlier actions of the list push them, and each
// action with a skill takes as its targets the units the skill reaches and hits through the range
// table from the acting unit's cell and facing. What the list says of a unit hit (result, HP,
// knock-back) stays; a unit hit that the list does not name is struck plainly; a named unit the
// skill does not reach is left out.
#pragma once
#include "battle/act/orders_stage.h"
#include "presentation/interface/battle_script.h"

namespace rothmel::battle::act {

// Rewrites the "targets" (and the "focus" when it is no longer among them) of every skill action
// in the batches, in the batches' order; each aim is logged as
// "TestStage: actions batch B skill 0x<id> facing F hits [units]".
void aim_stage_actions(const Interface::battle_script_t& units, stage_batches_t& batches);

}  // namespace rothmel::battle::act
