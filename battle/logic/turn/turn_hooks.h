// Calls of the turn step into the parts of the battle logic built apart: the NPCs' decisions and
// the use performers. Each is filled by the part that builds it; unset, the call answers the
// least it may (nothing done) and says so once on the log.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/logic/turn/use_quirks.h"

namespace rothmel::battle::act {
class action_t;
}

namespace rothmel::battle::logic {

struct turn_step_hooks_t {
    // One NPC's act: (orders, the player's action slot, unit, use mode, player, phase kind,
    // ordinary pass, free move allowed, no follow-up). 0 nothing done, negative moved or passed,
    // 1 used a skill, 2 used one and asks for one more act (unset: 0).
    hook_t<std::int32_t(act::order_list_t&, std::shared_ptr<act::action_t>&, unit::unit_t&, std::int32_t, unit::unit_t&,
                        std::int32_t, bool, bool, bool)>
        npc_act{"npc_act"};
    // A companion's or enemy's use with its rolled quirks, and the player's (which counts the turn
    // first); the last flag tells that the user turned to aim (unset: nothing used).
    hook_t<std::int32_t(act::order_list_t&, unit::unit_t&, unit::skill_use_t&, const use_quirks_t&, bool)>
        perform_skill_use{"perform_skill_use"};
    hook_t<std::int32_t(act::order_list_t&, unit::unit_t&, unit::skill_use_t&, bool)> perform_player_skill_use{
        "perform_player_skill_use"};
    // The player's weapon flicked away after an evasion (unset: nothing happens).
    hook_t<void(act::order_list_t&, unit::unit_t&)> flick_weapon{"flick_weapon"};
    // Takes the dungeon's pending companion join, if any, and resolves it: the companion that
    // joined (unset: none is pending).
    hook_t<std::shared_ptr<unit::unit_t>(act::order_list_t&)> resolve_companion_join{"resolve_companion_join"};
};

turn_step_hooks_t& turn_step_hooks();

}  // namespace rothmel::battle::logic
