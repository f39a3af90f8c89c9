#include "battle/logic/turn/turn_start.h"

#include <memory>

#include "battle/battle_system.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/unit/player_turn_end.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::logic {

namespace {

constexpr char kSourcePath[] = "battle/logic/turn/turn_start";

void append(act::order_list_t& orders, const act::order_list_t& more) { orders.insert(orders.end(), more.begin(), more.end()); }

}  // namespace

void begin_round(act::order_list_t& orders, system_t& battle)
{
    append(orders, unit::end_player_turn(battle));
    battle.turn_step.companions_armed = true;
    battle.turn_step.enemies_armed = true;
}

void run_command_turn(system_t& battle, act::order_list_t& orders, const unit::player_part_t& player_part)
{
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!player) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "a turn without a player";
        return;
    }
    if (battle.turn.steps != battle.turn.current) {
        count_turn(battle);
        append(orders, advance_turn(*player, {}, player->pc().kind27_mark, true));
    }
    if (battle.turn.steps == battle.turn.current)
        begin_round(orders, battle);
    player_action_t action;
    if (player_part)
        action = [&player_part](act::order_list_t& out, std::shared_ptr<act::action_t>&, FLICK_WEAPON&) {
            player_part(out);
            return false;
        };
    append(orders, advance_turn(*player, action, player->pc().kind27_mark, false));
}

void install_turn_step()
{
    unit::advance_turn_hook.set(run_command_turn);
    unit::count_turn_hook.set(count_turn);
}

}  // namespace rothmel::battle::logic
