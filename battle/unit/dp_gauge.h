// The party's DP gauge: changes by defeats and other rules (shown as the gauge, one log line per
// skill the change made usable and a flash on every companion, as suborders of the action being
// recorded or as top-level orders), and the drain every turn while a summoned companion fights.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "zentlib/data/deviltry.h"

namespace rothmel::battle::unit {

class unit_t;
class player_unit_t;

struct dp_change_result_t {
    std::vector<std::int32_t> unlocked;  // skills usable now and not before, in deviltry order
    std::int32_t dp = 0;
    bool changed = false;
};

struct dp_drain_result_t {
    std::vector<unit_ptr> starved;  // the companions that need DP once it is below 1
    std::int32_t dp = 0;
    bool changed = false;
};

// The deviltry skills up to level 99 with their DP rates, collected on first use.
const deviltry_skills_t& deviltry_collection();
// The next use collects them again (another data set).
void drop_deviltry_collection();
// The DP covers the skill's DP requirement, the DP counted up to the collection's cap.
bool dp_ready(const info::skillinf_t& skill, float dp);

// DP += delta x the rate of the current DP's band, up to the cap; below 0 only by a loss.
dp_change_result_t dp_change(player_unit_t& player, std::int32_t delta);
// Both do nothing without an active player or when the DP stays as it was.
void change_dp_in_action(act::action_t& action, system_t& system, std::int32_t delta);
void change_dp_in_orders(act::order_list_t& orders, player_unit_t& player, std::int32_t delta, const unit_t* partner);
void push_change_dp(act::order_list_t& orders, const player_unit_t& player, std::int32_t dp, const unit_t* partner);

// The turn's drain (tuning value 70) while a companion needs DP; never below 0.
dp_drain_result_t dp_turn_drain(unit_t& unit);
// A living companion needs DP when it was summoned or has passive kind 134.
bool chain_needs_dp(system_t& system);
void chain_dp_starved(system_t& system, std::vector<unit_ptr>& starved);

void flash_chain_in_action(system_t& system, act::action_t& action);
void flash_chain_in_orders(system_t& system, act::order_list_t& orders);

}  // namespace rothmel::battle::unit
