// The start-up installs, which the game and the headless tools share: every hook they fill is set
// after the install and empty again after the removal.
#include "battle/battle_start_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/act/add_unit_actor.h"
#include "battle/act/parts/effect_part.h"
#include "battle/logic/turn/result_presentation.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/turn_advance.h"
#include "battle/unit/turn_end_hooks.h"
#include "presentation/hud/hud_services.h"
#include "presentation/interface/preload_script.h"

namespace rothmel::battle {
namespace {

// One row of the table below. The probe reads its hook afresh on each call, so the same rows serve
// for the check after the install and for the one after the removal.
struct installed_case_t {
    std::string name;
    std::function<bool()> is_set;
};

TEST(BattleStartUp, FillsEveryStartUpHookAndTheRemovalEmptiesThem)
{
    // Hooks are asked through is_set(), while the members cast to bool count as set when they hold
    // something callable.
    const std::vector<installed_case_t> cases = {
        {"the whole turn", [] { return unit::advance_turn_hook.is_set(); }},
        {"the turn counting", [] { return unit::count_turn_hook.is_set(); }},
        {"the player's use turn", [] { return unit::use_turn_hook.is_set(); }},
        {"a held unit's or a trap's hit", [] { return unit::compute_hit_hook.is_set(); }},
        {"doom deaths", [] { return unit::doom_death_hook.is_set(); }},
        {"the effect part's range", [] { return static_cast<bool>(act::effect_range_cells()); }},
        {"the NPCs' acts", [] { return logic::turn_step_hooks().npc_act.is_set(); }},
        {"the HUD's battle texts", [] { return static_cast<bool>(Interface::hud_services().battle_text); }},
        {"the add-actor orders' actors", [] { return act::actor_entry_command.is_set(); }},
        {"the actor records BTL_PreLoad loads", [] { return static_cast<bool>(Interface::preload_hooks().actor_of_unit); }},
        {"the units that replace others", [] { return logic::replacement_spawner_link().is_set(); }},
    };
    install_battle_start_up();
    // EXPECT rather than ASSERT keeps the loop going past an unset hook: every missing one is
    // named, and the removal below still runs.
    for (const installed_case_t& c : cases)
        EXPECT_TRUE(c.is_set()) << c.name;
    // The hooks live outside this test, so what the install put there would stay for later tests
    // of the same program without the removal.
    remove_battle_start_up();
    for (const installed_case_t& c : cases)
        EXPECT_FALSE(c.is_set()) << c.name;
}

}  // namespace
}  // namespace rothmel::battle
