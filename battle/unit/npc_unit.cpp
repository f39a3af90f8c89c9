/*
 * Supplies what AI-driven units share: hiding state, sight, observer registration and the choice
 * of a turn's step. Queries use ai_if_made so that asking creates no controller, while deciding a
 * step calls ai().
 */
#include "battle/unit/npc_unit.h"

#include "battle/battle_system.h"
#include "battle/btConfig.h"

namespace rothmel::battle::unit {

logic::log_t& npc_unit_t::controller() { return ai(); }

// A controller not made yet holds nothing: asking makes none.
bool npc_unit_t::is_hidden() const { return active && ai_if_made() && ai_if_made()->hidden; }

std::vector<logic::queue_entry_t> npc_unit_t::ai_queue()
{
    if (!ai_if_made())
        return {};
    const auto& queue = ai_if_made()->queue;
    return {queue.begin(), queue.end()};
}

sight_t npc_unit_t::sight()
{
    // Blindness is tested before the cache and not stored in it, so normal sight returns as soon
    // as the passive ends.
    if (has_passive(kBlindKind))
        return {0, true};
    if (sight_cache_ == 0)
        sight_cache_ = bt_config_int(96, 2);
    return {sight_cache_, false};
}

void npc_unit_t::release_caches()
{
    sight_cache_ = 0;
    unit_t::release_caches();
}

void npc_unit_t::register_observer()
{
    if (observer_state >= 0 || owner == nullptr)
        return;
    observer_state = 1;
    owner->npc_observers.push_back(shared_npc());
}

std::int32_t npc_unit_t::decide_step(bool forced, const std::function<bool()>& notices)
{
    if (!active || owner == nullptr)
        return kStepNothing;
    logic::ai_t& controller = ai();
    const std::uint32_t turn = owner->turn.current;
    // From turn 2 on, or with a notice pending, the hook test is skipped and the NPC looks for
    // opponents.
    if (!notice_pending && turn < 2 && !owner->hooks.npc_notice_test.call_or(false, *this)) {
        owner->hooks.npc_turn_update.call(*this);
    } else {
        notice_pending = false;
        owner->hooks.npc_turn_update.call(*this);
        if (notices()) {
            controller.last_notice = turn;
            return kStepQuiet;
        }
    }
    // After a notice on turn 3, turn 4 gives 4 < 4 and nothing, turn 5 gives 4 < 5 and acts.
    return forced || controller.last_notice + 1 < turn ? kStepAct : kStepNothing;
}

}  // namespace rothmel::battle::unit
