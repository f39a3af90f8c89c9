// The passive changes a use makes besides its actions: a woken target's count-down condition
// ends, and passive 160's party trigger ends the conditions party members hold while the party
// uses skills of the kinds their entries name.
#pragma once
#include "battle/act/action.h"
#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// Ends the count-down condition of a target an action woke; true (and the target's condition
// display due) when it ended.
bool wake_up_target(act::action_t& order, unit::unit_snapshot_t& target);

// The trigger on one party member's snapshot for a use of the skill: the first source key its
// passive-160 entries name for this skill whose entries the member holds loses them, quietly.
void party_trigger(const info::skillinf_t& skill, act::action_t& order, unit::unit_snapshot_t& member);

// The trigger on every other player-side unit of a player-side user with passive 160: the
// members the use reached keep their snapshots, the others join the targets with new ones. A
// member whose conditions changed shows them at once.
void trigger_party(const info::skillinf_t& skill, act::action_t& order, unit::unit_t& user, target_list& targets);

}  // namespace rothmel::battle::logic
