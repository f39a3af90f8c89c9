/*
 * Fills the battle's global hooks at start-up and empties them again at the end. Both functions
 * work on process-wide links rather than on one battle, and removal runs through them in the
 * reverse order of installation.
 */
#include "battle/battle_start_up.h"

#include "battle/act/parts/effect_part.h"
#include "battle/battle_core.h"
#include "battle/battle_view.h"
#include "battle/btConfig.h"
#include "battle/io/item_throws.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/actions/attack_hit_hook.h"
#include "battle/logic/targeting/range_links.h"
#include "battle/logic/turn/result_presentation.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/text/battle_text_links.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/doom_deaths.h"
#include "battle/unit/turn_end_hooks.h"
#include "presentation/hud/hud_services.h"
#include "zentlib/data/id_names.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle {

void install_battle_start_up()
{
    // Installed first and removed last, so tuning values can be read while the other links are
    // being set up or taken down.
    install_battle_tuning_reader();
    install_battle_text_readers();
    unit::install_doom_deaths();
    logic::install_range_lookups();
    logic::install_attack_hit_hook();
    logic::install_turn_step();
    logic::install_npc_act();
    install_battle_actor_entry();
    install_replacement_spawner();
    install_weapon_throw_links();
}

void remove_battle_start_up()
{
    remove_weapon_throw_links();
    logic::replacement_spawner_link().set(nullptr);
    remove_battle_actor_entry();
    logic::remove_npc_act();
    logic::remove_turn_step();
    unit::compute_hit_hook.set(nullptr);
    act::effect_range_cells() = nullptr;
    unit::doom_death_hook.set(nullptr);
    install_battle_text_reader(nullptr);
    // Assigning an empty value resets the whole set of services at once, not a single link.
    Interface::hud_services() = {};
    config::install_tuning_reader(nullptr);
}

}  // namespace rothmel::battle
