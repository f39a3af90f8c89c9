// How a player's use becomes a step of play, and the performers that carry out one use for the
// turn step and the battle system: the use's player-action callable (one execution, or two for a
// two-step skill, each with its own motion), the plain attack, the uses made outside the player's
// command, and the weapon the player loses when an enemy evades.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/act/order.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Motions of a two-step attack: the ordinary attack motion becomes the first or second motion of
// the special pair (skills with byte 0x55 bit 0x01 and byte 0x56 bit 0x08) or the common pair.
inline constexpr std::uint32_t kAttackMotion = 0x23000001;
inline constexpr std::uint32_t kSpecialTwoStepMotion = 0x23020000;
inline constexpr std::uint32_t kTwoStepMotion = 0x23020002;

// Command ids the player's controller records.
inline constexpr std::int32_t kNoRecordCommand = 0x10000080;

// What the commands need of the turn step and the battle's data interface, which live apart.
// Unset: a step runs only the player's command, nothing counts turns, and no weapon is thrown.
struct command_links_t {
    hook_t<act::order_list_t(unit::unit_t& player, const player_action_t& action, bool companions_only,
                             bool no_player_action)>
        advance_turn{"advance_turn"};
    // The turn counting of the dungeon progress record and the unit's per-turn touched set.
    hook_t<void(unit::unit_t& user)> count_turn{"count_turn"};
    // The use that throws the player's equipped weapon, prepared from its inventory entry; empty
    // when it cannot be thrown.
    hook_t<std::unique_ptr<unit::skill_use_t>(unit::unit_t& player)> prepare_weapon_throw{"prepare_weapon_throw"};
};
command_links_t& command_links();

player_action_t never_acts_callable();
player_action_t use_callable(unit::unit_t& player, unit::skill_use_t& use);

act::order_list_t advance_turn_with_use(unit::unit_t& player, bool companions_only, unit::skill_use_t& use);
act::order_list_t advance_turn_with_attack(unit::unit_t& player, bool companions_only);

// 1 executed, 0 not, -1 the user ended on another cell.
std::int32_t perform_skill_use(act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use,
                               const use_quirks_t* quirks, unit_list_t* collected_out, bool turned);
std::int32_t perform_player_skill_use(act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use,
                                      unit_list_t* collected_out, bool turned);
// A use on account of the source unit (its serial and kind record), counted as indirect.
std::int32_t perform_indirect_player_use(act::order_list_t& orders, unit::unit_t& user, std::int32_t source_serial,
                                         const info::unitinf_t& source_record, const info::skillinf_t& skill,
                                         bool keep_outcome);

// Gives the order the last execution added its two-step motion; false when the execution added
// other than one order or that order is not the user's ordinary attack.
bool mark_double_motion(act::order_list_t& orders, const unit::unit_t& user, std::size_t count, bool first);
// Throws the player's weapon backwards; the player's facing stays as it was.
bool flick_weapon(act::order_list_t& orders, unit::unit_t& player);

}  // namespace rothmel::battle::logic
