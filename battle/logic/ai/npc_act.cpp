/*
 * Sends one unit's act to the enemy or the companion decision by its run-time type, and sets or
 * clears that routing in the turn step's hook.
 */
#include "battle/logic/ai/npc_act.h"

#include "battle/logic/ai/enemy_act.h"
#include "battle/logic/ai/valet_act.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::logic {

std::int32_t npc_act(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
                     std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                     bool free_move_allowed, bool no_follow_up)
{
    ++order_stamp();
    if (dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr) {
        const std::int32_t result =
            enemy_act(orders, out_action, unit, use_mode, opponent, phase_kind, ordinary_pass, free_move_allowed);
        // Negative results, a move or a pass, count here too, so both steps expire unless the
        // enemy did nothing.
        if (result != 0) {
            ai_t& controller = unit.ai();
            controller.side_step.expire();
            controller.back_step.expire();
        }
        return result;
    }
    if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit))
        return valet_act(orders, out_action, *valet, use_mode, opponent, phase_kind, ordinary_pass, free_move_allowed,
                         no_follow_up);
    // A unit of neither type returns 0 with orders and out_action untouched, though the stamp has
    // already moved on.
    return 0;
}

void install_npc_act() { turn_step_hooks().npc_act.set(npc_act); }

void remove_npc_act() { turn_step_hooks().npc_act.set(nullptr); }

}  // namespace rothmel::battle::logic
