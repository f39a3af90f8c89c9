// How other units answer a use while it runs: a target counter-attacks, a boss target answers
// with a skill of its own, a nearby NPC assists. Each answer is queued as a follow-up request; the turn step carries it
// out later. Also the roll that may make the player's weapon fly off after an enemy evaded.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/act/action.h"
#include "battle/battle_hooks.h"
#include "battle/logic/actions/action.h"
#include "battle/logic/turn/follow_up.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::unit {
class unit_t;
class player_unit_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

struct reaction_context_t {
    unit::skill_use_t& use;
    unit::unit_t& user;
    unit::unit_snapshot_t& target;
    const act::subject_t& subject;
    // The use's own skill record (not the item's).
    const info::skillinf_t& skill;
    // The use's order, which takes the presentation of what a reaction changes on the target.
    act::action_t& order;
};

// Exactly one of the two is on the player's side.
bool differ_in_side(const unit::unit_t& a, const unit::unit_t& b);
// A use that no reaction, nothing indirect, caused.
bool reactions_allowed(const unit::skill_use_t& use);

// At most one request for the target: its counter, else its response skill, else an assist.
// True when one was queued.
bool react_to_use(const reaction_context_t& context);

// Queues the actor's follow-up use of the skill (none: its attack) on the target.
void queue_reaction(unit::unit_t& actor, unit::unit_t& target, const info::skillinf_t* skill, std::int32_t announcement);

// Whether the player's equipped weapon could be thrown from where it lies in the inventory; the
// battle's data interface answers it (unset: it cannot, so no weapon ever flies off).
hook_t<bool(unit::player_unit_t& player)>& weapon_throwable_link();

// 1 when the player's weapon flies off because an evading target's passive says so, else 0.
std::int32_t after_evasion_roll(const unit::skill_use_t& use, unit::unit_t& user, const info::skillinf_t& effective,
                                const target_list& targets);

}  // namespace rothmel::battle::logic
