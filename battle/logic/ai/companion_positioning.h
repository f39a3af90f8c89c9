// Where a companion places itself in the action part of its turn: beside its leader on a cell
// from which a target is in reach, beside its leader as far as it can get from hostile units,
// anywhere at random when blind, or after a leader that got out of reach. Every shuffle draws
// from the companion's move engine; every step goes through the NPC movement.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/ai/companion_situation.h"

namespace rothmel::battle::logic {

// A step the distance keeping may choose: direction -1 stays.
struct distance_candidate_t {
    std::int32_t direction = -1;
    stratum::horizontal_t cell;
};

// The unit's record asks it to keep its distance from hostile units.
bool keeps_distance(const unit::unit_t& unit);
// On a boss floor only: the companion's basic attack finds a target within its sight.
bool boss_target_in_sight(unit::unit_t& companion, const unit::sight_t& sight);
// Takes the candidate whose nearest hostile unit is farthest (the first of a shuffled list on
// ties); true when that is a step, which is then made.
bool pick_farthest_from_hostiles(companion_situation_t& situation, std::vector<distance_candidate_t> candidates);
// Steps to a cell next to the leader from which a target would be in reach.
bool take_attack_position(companion_situation_t& situation);
// Steps to, or stays on, the cell next to the leader farthest from hostile units.
bool hold_near_leader(companion_situation_t& situation);
// A blind companion's step: its facing first, then the other directions in shuffled order.
bool blind_wander(companion_situation_t& situation);
// -1 when the companion moved towards a leader out of reach, a use's result when it used a
// skill on the way (in a corridor, blocked by a target, and only `with_skill`), else 0.
std::int32_t approach_far_leader(companion_situation_t& situation, bool with_skill);

}  // namespace rothmel::battle::logic
