// What the player sees of a defeat: the death core's eight hooks bound to an order list, to the
// action being recorded, or (for an enemy a skill takes out of the battle alive) to the smaller
// set of the removal, as log lines and presentation orders in the order the core reports.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/support/log_entries.h"
#include "battle/unit/death_core.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {

// A dead enemy settled into the order list, then its death-to-hide order: about the unit when
// it `died` or vanished, else about nobody. `partner` names the other party of the event.
void process_unit_death(act::order_list_t& orders, unit_t* killer, unit_t& unit, std::int32_t reason,
                        unit_t* partner, std::int32_t hide_value, bool died);
// An enemy a skill defeated, settled into the action being recorded.
void present_enemy_death(act::action_t& action, unit_t* killer, unit_t& enemy, const info::skillinf_t* skill,
                         std::int32_t reason, std::optional<stratum::horizontal_t> position);
// An enemy a skill takes out of the battle alive: experience for `count` above 1, youriki and
// money for a friendly user, and what it carried put on the floor.
void remove_unit_rewards(act::action_t& action, unit_t* user, unit_t& enemy, std::int32_t count);

death_hooks_t bind_death_to_orders(act::order_list_t& orders, system_t& system, unit_t* partner, bool died);
death_hooks_t bind_death_to_action(act::action_t& action, system_t& system,
                                   std::optional<stratum::horizontal_t> position);

void present_death_conditions(act::order_list_t& orders, system_t& system, unit_t& dying, unit_t& receiver,
                              const death_conditions_t& conditions, const std::vector<std::int32_t>& before,
                              const std::vector<std::int32_t>& after);
void present_death_conditions_in_action(act::action_t& action, system_t& system, unit_t& dying, unit_t& receiver,
                                        const death_conditions_t& conditions, const std::vector<std::int32_t>& before,
                                        const std::vector<std::int32_t>& after);

// About the unit with flag bytes 0 and 0, the text shared.
std::unique_ptr<act::log_t> make_unit_log(const unit_t& unit, const log_text_t& text);
std::unique_ptr<act::discard_t> make_drop_discard(const unit_t& unit, std::shared_ptr<void> token);
std::shared_ptr<act::dead_to_hide_t> make_dead_to_hide(const unit_t& unit, bool addressed, std::int32_t hide_value);

}  // namespace rothmel::battle::unit
