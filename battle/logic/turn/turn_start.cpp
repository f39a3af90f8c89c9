/*
 * Bridges player commands and the turn step by comparing two counters, turn.steps and
 * turn.current. A step that counts itself but leaves its round open puts steps ahead;
 * run_command_step then runs a step without the player to close that round before the command's
 * own. Equal counters mean the round is closed, so begin_round runs first. The install and remove
 * functions wire these entry points into the hooks and links through which the units and the skill
 * uses reach them.
 */
#include "battle/logic/turn/turn_start.h"

#include <memory>

#include "battle/battle_system.h"
#include "battle/logic/turn/boss_fall.h"
#include "battle/logic/turn/player_commands.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/logic/turn/use_quirks.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/spawned_units.h"
#include "battle/unit/player_turn_end.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_hooks.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::logic {

namespace {

constexpr char kSourcePath[] = "battle/logic/turn/turn_start";

// Keeps the order of both lists; `more` must not be `orders` itself, as insert may not take a
// range of its own vector.
void append(act::order_list_t& orders, const act::order_list_t& more) { orders.insert(orders.end(), more.begin(), more.end()); }

// The performers the step's follow-ups and the player's flick call, and the rolls and warp ends
// every use asks of the step.
void install_use_performers()
{
    turn_step_hooks_t& hooks = turn_step_hooks();
    hooks.perform_skill_use.set([](act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use,
                                   const use_quirks_t& quirks, bool turned) {
        return perform_skill_use(orders, user, use, &quirks, nullptr, turned);
    });
    hooks.perform_player_skill_use.set(
        [](act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use, bool turned) {
            return perform_player_skill_use(orders, user, use, nullptr, turned);
        });
    // run_player_command calls this once the player's action has returned true and set its flick
    // argument to kFlickWeapon.
    hooks.flick_weapon.set([](act::order_list_t& orders, unit::unit_t& player) { flick_weapon(orders, player); });
    use_links().roll_use_quirks.set(roll_use_quirks);
    use_links().finish_warp.set([](warping_t& warp) { warp.finish(); });
}

}  // namespace

void begin_round(act::order_list_t& orders, system_t& battle)
{
    append(orders, unit::end_player_turn(battle));
    // open_group clears each flag when it first opens that group, so the turn ends run once per
    // round however often a pass reruns.
    battle.turn_step.companions_armed = true;
    battle.turn_step.enemies_armed = true;
}

act::order_list_t run_command_step(unit::unit_t& player, const player_action_t& action, bool companions_only,
                                   bool no_player_action)
{
    act::order_list_t orders;
    if (player.owner == nullptr) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "a command's step for a unit outside a battle";
        return orders;
    }
    system_t& battle = *player.owner;
    // The list names the units that came into play during one step of play.
    spawned_units().clear();
    if (battle.turn.steps != battle.turn.current) {
        count_turn(battle);
        // The empty action and the final true skip the player's command, and may_act then leaves
        // out units that already acted or passed.
        append(orders, advance_turn(player, {}, companions_only, true));
    }
    // Tested afresh, not as an else: with steps 5 and current 4, a catch-up step that closes the
    // round makes both 5 and the round starts; one that is stopped leaves 4, and it does not.
    if (battle.turn.steps == battle.turn.current)
        begin_round(orders, battle);
    append(orders, advance_turn(player, action, companions_only, no_player_action));
    return orders;
}

void run_command_turn(system_t& battle, act::order_list_t& orders, const unit::player_part_t& player_part)
{
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!player) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "a turn without a player";
        return;
    }
    player_action_t action;
    if (player_part)
        action = [&player_part](act::order_list_t& out, std::shared_ptr<act::action_t>&, FLICK_WEAPON&) {
            player_part(out);
            // False keeps run_player_command from naming the player as last actor; its moves are
            // still noticed.
            return false;
        };
    append(orders, run_command_step(*player, action, player->pc().kind27_mark, false));
}

void install_turn_step()
{
    unit::advance_turn_hook.set(run_command_turn);
    unit::count_turn_hook.set(count_turn);
    install_use_performers();
    command_links().advance_turn.set(run_command_step);
    command_links().count_turn.set([](unit::unit_t& user) {
        if (user.owner != nullptr)
            count_turn(*user.owner);
    });
    unit::use_turn_hook.set([](system_t&, act::order_list_t& orders, unit::player_unit_t& player, unit::skill_use_t& use) {
        append(orders, advance_turn_with_use(player, player.pc().kind27_mark, use));
    });
    unit::present_enemy_death_hook.set(resolve_boss_death);
}

void remove_turn_step()
{
    unit::advance_turn_hook.set(nullptr);
    unit::count_turn_hook.set(nullptr);
    unit::use_turn_hook.set(nullptr);
    unit::present_enemy_death_hook.set(nullptr);
    turn_step_hooks().perform_skill_use.set(nullptr);
    turn_step_hooks().perform_player_skill_use.set(nullptr);
    turn_step_hooks().flick_weapon.set(nullptr);
    // Empties the whole set at once; the other links and hooks are emptied singly, so entries not
    // filled here, such as npc_act, stay.
    use_links() = {};
    command_links().advance_turn.set(nullptr);
    command_links().count_turn.set(nullptr);
}

}  // namespace rothmel::battle::logic
