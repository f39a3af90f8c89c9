#include "battle/support/command_steps.h"

#include <memory>
#include <utility>

#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "framework/core.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kLastStepDirection = 8;
constexpr double kBoostSeconds = 0.1;

void remember_action(unit::player_unit_t& player, std::int32_t action)
{
    logic::pc_t& controller = player.pc();
    controller.command_id = action;
    controller.command_arg = 0;
    controller.command_flag = false;
}

void run_turn(main_t& driver, const player_part_t& part, act::order_list_t& orders)
{
    const bool turn_logic = driver.hooks.advance_turn.is_set();
    driver.hooks.advance_turn.call(*driver.system, orders, part);
    if (!turn_logic && part)
        part(orders);
}

// One command step, in its fixed order.
void command_step(main_t& driver, act::order_list_t& out, command_kind_t kind, const player_part_t& part,
                  std::int32_t post_argument)
{
    driver.step_flag = 0;
    driver.hooks.count_turn.call(*driver.system);
    ++order_stamp();
    act::order_list_t turn_orders;
    run_turn(driver, part, turn_orders);
    out = std::move(turn_orders);
    command_taken_flag() = 1;
    if (driver.play)
        driver.play(out);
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
    command_step(driver, out, kStepCommand,
                 [&](act::order_list_t& orders) { step_part(driver, player, direction, orders); }, post_argument);
}

void player_stay_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                         std::int32_t post_argument, stay_request_t request)
{
    command_step(driver, out, kStayCommand, [&](act::order_list_t& orders) { stay_part(player, request, orders); },
                 post_argument);
}

void player_stay_command_fixed(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                               std::int32_t post_argument, std::int32_t direction)
{
    player_stay_command(driver, out, player, post_argument, {direction, true});
}

void player_pass_command(main_t& driver, act::order_list_t& out)
{
    command_step(driver, out, kPassCommand, nullptr, 0);
}

}  // namespace rothmel::battle
