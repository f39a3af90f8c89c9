// The player's command steps: a step in a direction, staying in place, a skill or item use, and
// a plain pass. Each
// counts the turn, moves the order stamp on, runs the turn with the player's part, hands the
// turn's orders to the caller and plays them, notes the command, and gives the frame step a
// short boost so the turn's presentation starts at once.
#pragma once
#include <cstdint>

#include "battle/act/order.h"
#include "battle/support/battle_main.h"

namespace rothmel::battle {

// What the player controller remembers of the last action.
inline constexpr std::int32_t kStepAction = 0x10000081;
inline constexpr std::int32_t kStayAction = 0x10000082;

// Directions 0 to 8 step; any other counts the turn and moves nobody.
void player_step_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                         std::int32_t post_argument, std::int32_t direction);

struct stay_request_t {
    std::int32_t direction = -1;
    bool run_in_place = false;
};
void player_stay_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                         std::int32_t post_argument, stay_request_t request);
// Always runs in place.
void player_stay_command_fixed(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                               std::int32_t post_argument, std::int32_t direction);

// The turn of a skill or item use, run by the turn step's action entry, which moves the order
// stamp on itself.
void player_action_command(main_t& driver, act::order_list_t& out, unit::player_unit_t& player,
                           std::int32_t post_argument, unit::skill_use_t& request);

// The turn without a part of the player's; sets the battle's pass flag and runs no post-command
// step.
void player_pass_command(main_t& driver, act::order_list_t& out);

// The player's parts of the turn, as the turn step calls them.
void step_part(main_t& driver, unit::player_unit_t& player, std::int32_t direction, act::order_list_t& orders);
void stay_part(unit::player_unit_t& player, stay_request_t request, act::order_list_t& orders);

}  // namespace rothmel::battle
