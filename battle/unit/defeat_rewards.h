// What a defeated unit pays the party: experience for the player's unit and every companion
// (those fighting and those waiting in reserve), money, and youriki for the companions' races.
// The store is changed here directly; every payment is reported through the caller's hooks, and
// the level changes experience causes through the level hook.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/unit/level_presentation.h"

namespace rothmel::info {
struct difficultyinf_t;
}

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::unit {

class unit_t;
class player_unit_t;
class valet_unit_t;

// Hostile side bits: a boss, a summoned kind.
inline constexpr std::uint32_t kBossSide = 0x02u;
inline constexpr std::uint32_t kSummonedSide = 0x04u;

// Floors with tuning of their own.
inline constexpr std::int32_t kFirstVariantFloor = 0x25100008;
inline constexpr std::int32_t kSecondVariantFloor = 0x25100009;
inline constexpr std::int32_t kThirdVariantFloor = 0x2510000A;

bool is_boss(const unit_t& unit);
// The battle's difficulty record, else the shared default one.
const info::difficultyinf_t& difficulty_of(const system_t& system);
// The level offset of the difficulty's table (the bosses' table for a boss) on the floor: the value
// of the first step whose threshold reaches the floor number; 0 when none does.
std::int32_t level_adjustment(const info::difficultyinf_t& difficulty, bool boss, std::int32_t floor_number);

// The gainer, the defeated unit, the experience.
using exp_hook_t = std::function<void(unit_t&, unit_t&, std::int32_t)>;
// The defeated unit, the money.
using money_hook_t = std::function<void(unit_t&, std::int32_t)>;
// The companion race, the defeated unit, the points.
using youriki_hook_t = std::function<void(std::int32_t, unit_t&, std::int32_t)>;

// Experience of one defeat as it is handed out: the defeated unit, and whether the next level
// change is the defeat's first.
struct exp_event_t {
    unit_t& defeated;
    bool first = true;
};

// Whole experience; 0 on a difficulty that pays none or for a record without a base value.
double defeat_exp_value(unit_t& unit);
// Adds the first rates of the unit's kind-15 passives.
void exp_multiplier_add(double& multiplier, unit_t& unit);
void chain_exp_multiplier(system_t& system, double& multiplier);
// 1 plus the kind-15 rates of the active player and of the companions.
double party_exp_multiplier(system_t& system);

// `amount` is scaled by the difficulty's factor, then shared out by the defeating unit's side.
void distribute_exp(system_t& system, unit_t* killer, unit_t& defeated, const exp_hook_t& exp_hook,
                    const level_hook_t& level_hook, double amount);
void player_gain_exp(exp_event_t& event, player_unit_t& player, std::int32_t amount, const exp_hook_t& exp_hook,
                     const level_hook_t& level_hook);
void valet_gain_exp(exp_event_t& event, valet_unit_t& valet, std::int32_t amount, const exp_hook_t& exp_hook,
                    const level_hook_t& level_hook);

// The defeated enemy's money into variable 3, up to tuning value 9.
void award_money(unit_t& defeated, const money_hook_t& hook);
// `alt` is set when a skill takes the unit out of the battle alive.
void award_youriki(system_t& system, unit_t& defeated, bool alt, const youriki_hook_t& hook);
void race_youriki(system_t& system, std::int32_t race, unit_t& defeated, bool alt, const youriki_hook_t& hook);

}  // namespace rothmel::battle::unit
