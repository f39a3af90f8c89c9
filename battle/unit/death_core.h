// The settling of an enemy's death: where a boss fell, the defeated kinds, experience, youriki,
// money and DP for the party, the items it carried and its rare drop, the battle's defeat
// records, and the conditions it lays on others as it dies. The store and the floor change here;
// everything the player is to see goes through eight hooks, which the two sinks bind.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_hooks.h"
#include "battle/unit/defeat_rewards.h"

namespace rothmel::info {
struct skillinf_t;
struct conditioninf_t;
}  // namespace rothmel::info

namespace rothmel::battle::unit {

class unit_t;
class litem_t;

// The passive that darkens the field while its carrier lives.
inline constexpr std::int32_t kDarknessKind = 131;

// Death reasons: below 3 the party is paid; 6 the unit vanishes without reward.
inline constexpr std::int32_t kDeathOrdinary = 0;
inline constexpr std::int32_t kDeathPaidBelow = 3;
inline constexpr std::int32_t kDeathVanish = 6;

// Drop modes of the floor placement.
inline constexpr std::int32_t kDropByDeath = 4;
inline constexpr std::int32_t kDropCarried = 5;

// The party's DP changes by the amount.
using dp_hook_t = std::function<void(std::int32_t)>;
// The dying unit, the new floor item, the queue its actor is built on, the token of the drop.
using item_hook_t = std::function<void(unit_t&, const std::shared_ptr<litem_t>&,
                                       const std::shared_ptr<driver::has_push_t>&, std::shared_ptr<void>&&)>;
using death_conditions_t = std::vector<const info::conditioninf_t*>;
// The dying unit, the unit it laid conditions on, the conditions (sorted, distinct), the
// receiver's ids before and after.
using condition_hook_t = std::function<void(unit_t&, unit_t&, const death_conditions_t&, const std::vector<std::int32_t>&,
                                            const std::vector<std::int32_t>&)>;

// All eight, in the order the sinks hand them over.
struct death_hooks_t {
    exp_hook_t experience;
    youriki_hook_t youriki;
    money_hook_t money;
    dp_hook_t dp;
    level_hook_t level;
    item_hook_t item;
    condition_hook_t condition;
    std::function<void()> darkness;
};

// `skill` is the skill whose use defeated the unit, null outside a skill use.
void death_core(unit_t* killer, unit_t& unit, const info::skillinf_t* skill, std::int32_t reason,
                const death_hooks_t& hooks);
// Passive kind 125: conditions laid on every unit of a kind, reported per unit in serial order.
void death_tail(unit_t& unit, system_t& system, const condition_hook_t& hook);
// On a free cell near the unit, else on its own cell; false when the item has no record or the
// battle placed nothing.
bool drop_item_at(unit_t& unit, const item_t& item, std::int32_t mode, const item_hook_t& hook);
// The placement itself, under the caller's token.
floor_item_placement_t place_item_near(unit_t& unit, const item_t& item, std::int32_t mode,
                                       const std::shared_ptr<void>& token);

// The cell number of the centre of the active player's area, or of the unit's without one.
std::uint32_t defeat_cell(system_t& system, const unit_t& unit);
// A count roll's entries on the second defeat list: variant 0 a death, 1 a removal by a skill.
void add_defeat_count(system_t& system, bool kind_flag, std::int32_t variant, std::uint32_t cell);
// Whether the unit's defeat counts in the heavier records (hostile bit 0x04 or friendly 0x0C).
bool heavy_defeat(const unit_t& unit);

}  // namespace rothmel::battle::unit
