// A trap under the player goes off. A trap of the avoidable kind may be avoided by chance or be
// absorbed by an item of the belongings; otherwise its effect shows on the player, it leaves the
// floor (or stays, revealed), and its category acts: a skill on the player, or a question whether
// to leave the floor, through the trap's exit or falling through it. While time stands still
// traps only announce themselves, all but the kind that goes off regardless.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/order.h"
#include "battle/support/after_action.h"

namespace rothmel::battle {

namespace unit {
class ltrap_t;
class player_unit_t;
}  // namespace unit

// Kinds (the record's type word): the kind that goes off while time stands still, the kind that
// may be avoided, and the kind that also goes off when only reached.
inline constexpr std::int32_t kTimelessTrapKind = 3;
inline constexpr std::int32_t kAvoidableTrapKind = 4;
inline constexpr std::int32_t kReachingTrapKind = 5;

// Categories: what the trap does once it went off.
inline constexpr std::int32_t kNoTrapCategory = 0;
inline constexpr std::int32_t kSkillTrap = 1;
inline constexpr std::int32_t kExitTrap = 2;
inline constexpr std::int32_t kFallTrap = 3;
inline constexpr std::int32_t kFallSkillTrap = 4;
inline constexpr std::int32_t kInertTrap = 5;
inline constexpr std::int32_t kSilentTrap = 7;

// Trap flag bits (the record's byte 71; bit 3 passes the object over).
inline constexpr std::uint8_t kTrapRevealed = 0x01;
inline constexpr std::uint8_t kTrapStays = 0x02;
inline constexpr std::uint8_t kTrapSlow = 0x04;

// The trap's part of its unit record: the record id names it and keys its skill; the category
// lies at byte 24, the one-shot effect on the player at byte 4 and the flags at byte 71.
struct trap_info_t {
    std::int32_t record_id = 0;
    std::int32_t kind = 0;
    std::int32_t category = kNoTrapCategory;
    std::int32_t singly = 0;
    std::uint8_t flags = 0;
};
trap_info_t trap_info_of(const unit::ltrap_t& trap);

// Battle tuning value: the base chance of avoiding a trap of the avoidable kind.
inline constexpr std::uint32_t kTrapAvoidanceConfig = 30;
// Passive kinds: the trap-avoidance modifier, and an item of the belongings that absorbs a trap.
inline constexpr std::int32_t kTrapAvoidancePassive = 13;
inline constexpr std::int32_t kTrapAbsorbPassive = 70;

struct trap_touch_result_t {
    // Time stands still: the trap only announced itself.
    bool announced = false;
    // The trap went off (neither inert, announced, avoided nor absorbed).
    bool went_off = false;
    // The trap's skill moved the player: the pipeline starts again.
    bool restart = false;
    // The question of an exit, while it is open.
    std::weak_ptr<void> question;
};

// passive: the trap was reached, not stepped on. The presentation goes to the orders and the
// log lines to the collector (which holds the trap's description).
trap_touch_result_t touch_trap(main_t& driver, unit::ltrap_t& trap, unit::player_unit_t& player, log_collector_t& lines,
                               bool passive, act::order_list_t& orders);

// Whether a trap of the avoidable kind that the player stepped on goes off, from the base chance,
// the party's avoidance modifiers and the battle's bomb engine.
bool avoidable_trap_goes_off(system_t& system, unit::player_unit_t& player);

// The skill whose id is the trap's record id, used on the player with the trap's statistics; its
// result, 0 without such a skill, -1 when it moved the player.
std::int32_t apply_trap_skill(unit::ltrap_t& trap, unit::player_unit_t& player, act::order_list_t& orders);

// Destinations that ask another question.
inline constexpr std::int32_t kExitDestination = static_cast<std::int32_t>(0x80000003u);
inline constexpr std::int32_t kRetreatDestination = static_cast<std::int32_t>(0x80000007u);
inline constexpr std::int32_t kRescueDestination = static_cast<std::int32_t>(0x80000008u);
// Game variable: set when the floor is left by a falling trap that also acted.
inline constexpr std::uint32_t kTrapExitMarkVariable = 22;
// The latest result of a battle left through a trap; its value is the trap's destination.
inline constexpr std::int32_t kLeftByTrapResult = 4;

// Asks whether to leave the floor through the trap (falling for categories 3 and 4); a yes
// leaves it. The question, empty when none could be opened (the floor is then left at once).
std::weak_ptr<void> ask_trap_exit(main_t& driver, const trap_info_t& trap, std::int32_t destination,
                                  unit::player_unit_t& player, log_collector_t& lines);

// The battle ends leaving the floor through a trap to the destination, unless it already has a
// result.
void leave_by_trap(std::int32_t destination);

}  // namespace rothmel::battle
