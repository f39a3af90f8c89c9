/*
 * Turns each player command into one battle turn through the shared command_step. The entry points
 * differ in the command kind and in the runner that fills the order list. Step, stay and pass wrap
 * a player part with turn_with, while a skill or item use calls its own hook. The runner and the
 * part are called before command_step returns, which is why they can hold references to the
 * caller's locals.
 */
#include "battle/support/command_steps.h"

#include <functional>
#include <memory>
#include <utility>

#include "base/debug_log.h"
#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "framework/core.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kLastStepDirection = 8;
constexpr double kBoostSeconds = 0.1;

// The argument and flag are cleared along with the new id, so nothing of the previous command
// stays attached to this one.
void remember_action(unit::player_unit_t& player, std::int32_t action)
{
    logic::pc_t& controller = player.pc();
    controller.command_id = action;
    controller.command_arg = 0;
    controller.command_flag = false;
}

// Fills a fresh order list with one turn.
using turn_runner_t = std::function<void(act::order_list_t&)>;

// The runner keeps references to the driver and the part, so both must outlive it. The callers
// hold the part in a named local until command_step is done.
turn_runner_t turn_with(main_t& driver, const player_part_t& part)
{
    return [&driver, &part](act::order_list_t& orders) {
        // Read before the call, so the choice below holds even if the hook changes meanwhile. With
        // turn logic set, that logic receives the part and decides when to run it; without it the
        // part runs here directly, and an empty part adds no orders.
        const bool turn_logic = driver.hooks.advance_turn.is_set();
        driver.hooks.advance_turn.call(*driver.system, orders, part);
        if (!turn_logic && part)
            part(orders);
    };
}

// One command step, in its fixed order. The action's turn entry moves the stamp on itself.
void command_step(main_t& driver, act::order_list_t& out, command_kind_t kind, const turn_runner_t& run_turn,
                  std::int32_t post_argument)
{
    driver.step_flag = 0;
    DebugPrintf("battle: the player's command %d takes a turn", static_cast<int>(kind));
    driver.hooks.count_turn.call(*driver.system);
    // The action's turn moves the stamp itself, so counting it here as well would advance it twice
    // for one command.
    if (kind != kActionCommand)
        ++order_stamp();
    // The turn fills its own list, which then replaces whatever the caller's list held.
    act::order_list_t turn_orders;
    run_turn(turn_orders);
    out = std::move(turn_orders);
    command_taken_flag() = 1;
    if (driver.play)
        driver.play(out);
    // Noted after the orders are played, so code running during the turn or the play callback
    // still sees the previous command.
    driver.last_command = kind;
    driver.last_command_word = 0;
    if (kind == kPassCommand)
        driver.system->pass_flag = true;
    else
        driver.hooks.post_command_step.call(post_argument, false);
    if (driver.core != nullptr)
        driver.core->add_advance_booster(kBoostSeconds);
}

}  // namespace

void step_part(main_t& driver, unit::player_unit_t& player, std::int32_t direction, act::order_list_t& orders)
{
    remember_action(player, kStepAction);
    // A direction such as -1 or 9 adds no step order, yet the action is remembered and
    // command_step still completes the turn.
    if (direction >= 0 && direction <= kLastStepDirection)
        driver.hooks.unit_step.call(player, orders, direction);
}

void stay_part(unit::player_unit_t& player, stay_request_t request, act::order_list_t& orders)
{
    remember_action(player, kStayAction);
    orders.push_back(std::make_shared<act::still_t>(static_cast<std::int32_t>(player.serial), request.direction,
                                                    request.run_in_place));
}

void player_step_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                         std::int32_t post_argument, std::int32_t direction)
{
    const player_part_t part = [&](act::order_list_t& orders) { step_part(driver, player, direction, orders); };
    command_step(driver, out, kStepCommand, turn_with(driver, part), post_argument);
}

void player_stay_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                         std::int32_t post_argument, stay_request_t request)
{
    const player_part_t part = [&](act::order_list_t& orders) { stay_part(player, request, orders); };
    command_step(driver, out, kStayCommand, turn_with(driver, part), post_argument);
}

void player_stay_command_fixed(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                               std::int32_t post_argument, std::int32_t direction)
{
    player_stay_command(driver, out, player, post_argument, {direction, true});
}

void player_action_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                           std::int32_t post_argument, unit::skill_use_t& request)
{
    // The action does not go through turn_with, so there is no fallback part when the hook is
    // unset.
    const turn_runner_t action_turn = [&](act::order_list_t& orders) {
        driver.hooks.player_action_turn.call(*driver.system, orders, player, request);
    };
    command_step(driver, out, kActionCommand, action_turn, post_argument);
}

void player_pass_command(main_t& driver, act::order_list_t& out)
{
    // An empty function tests false in turn_with, which keeps it from being called. The post
    // argument of 0 goes unused, because the pass branch skips that hook.
    const player_part_t no_part;
    command_step(driver, out, kPassCommand, turn_with(driver, no_part), 0);
}

}  // namespace rothmel::battle
