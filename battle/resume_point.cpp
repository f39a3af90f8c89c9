/*
 * Decides when the battle's save point is rewritten, through one file-wide flag that the turn code
 * sets and the driver's next call spends. Both storing functions clear the flag before they ask
 * whether the battle allows saving, so a mark met while saving is barred is dropped and not kept
 * for later. The menu services do the storing itself; the player's standing is logged after a
 * refresh.
 */
#include "battle/resume_point.h"

#include <vector>

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "battle/battle_core.h"
#include "battle/support/chain_scans.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

namespace {

bool resume_due = false;

// No current battle counts as saving barred; store_resume_point_now relies on this when it
// dereferences battle_core_t::current() after the check.
bool saving_allowed()
{
    const battle_core_t* core = battle_core_t::current();
    return core != nullptr && !core->save_disabled;
}

}  // namespace

void log_player_standing(system_t& system, const char* reason)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player) {
        DebugPrintf("battle: %s with no player on the floor", reason);
        return;
    }
    std::vector<std::int32_t> companions;
    collect_living_valets(system, companions);
    DebugPrintf("battle: %s on turn %u: the player stands at cell %d,%d with HP %.0f of %.0f; companions beside: %zu",
                reason, static_cast<unsigned>(system.turn.current), player->position().x, player->position().z,
                player->hp(), player->max_hp(), companions.size());
    // The other units too, so that a saved battle can be compared with the one brought back.
    for (const auto& [serial, unit] : system.units)
        if (unit && unit != player)
            DebugPrintf("battle: %s: unit of race 0x%08x at cell %d,%d with HP %.0f of %.0f", reason,
                        static_cast<unsigned>(unit->race()), unit->position().x, unit->position().z, unit->hp(),
                        unit->max_hp());
}

void mark_resume_point_due() { resume_due = true; }

// Several turns marked before this call give one store, since the flag holds no count.
void store_due_resume_point()
{
    if (resume_due)
        store_resume_point_now();
}

void store_resume_point_now()
{
    resume_due = false;
    if (!saving_allowed())
        return;
    app::CallIf(app::ShellServices().menus.refresh_save_point_data);
    log_player_standing(battle_core_t::current()->system, "resume point stored");
}

void store_initialized_save_point()
{
    resume_due = false;
    if (!saving_allowed())
        return;
    // "*": the header takes the running script and its label, the caption stays the scene's.
    app::CallIf(app::ShellServices().menus.store_save_point, u"*", std::string(), false);
    DebugPrintf("battle: the floor's save point is stored");
}

}  // namespace rothmel::battle
