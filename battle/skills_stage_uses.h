// What the skills stage plays: its uses in turn, each a user, a demo skill and a target picked
// from the units' battle as it stands, and the arrangement of the battle they start from.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace rothmel::battle {

class units_stage_battle_t;

namespace unit {
class unit_t;
}

// Who uses the skill: the hero, or the first present enemy of the demo's caller, trapper, thief
// or boss record.
enum class stage_user_t { hero, caller, trapper, thief, boss };
// Whom it is used on: the enemy nearest the hero, the user itself, the hero, or the nearest cave
// walker, weakened to 1 HP for the capture.
enum class stage_target_t { nearest_enemy, self, hero, weakened_walker };

enum class stage_until_t { target_leaves, target_moves };

struct stage_use_t {
    stage_user_t user;
    std::int32_t skill;
    stage_target_t target;
    // The kind chosen with the use (the companion a summon brings).
    std::int32_t chosen = 0;
    // Up to this many uses, a use a second, until the target leaves the battle or moves.
    std::int32_t tries = 1;
    stage_until_t until = stage_until_t::target_leaves;
    // Then this many turns of the user's own, a turn a second, its AI choosing what it does.
    std::int32_t own_turns = 0;
};

std::span<const stage_use_t> skills_stage_uses();

std::shared_ptr<unit::unit_t> pick_user(units_stage_battle_t& battle, stage_user_t user);
std::shared_ptr<unit::unit_t> pick_target(units_stage_battle_t& battle, stage_target_t target, unit::unit_t& user);

// The battle the uses start from: the party without its companion (the captured one enters in its
// place), two cave walkers in a line before the hero for the knock-back to pile up, the caller,
// trapper and thief beside the hero, the caves' walkers as the pool the caller calls from, and a
// stack of potions not known yet in the bag. False when the battle has no room for it.
bool arrange_skills_stage(units_stage_battle_t& battle);

}  // namespace rothmel::battle
