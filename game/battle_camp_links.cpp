#include "game/battle_camp_links.h"

#include "app/shell_services.h"
#include "battle/battle_core.h"
#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "battle/resume_point.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"

namespace {

// A camp command changed the game (an item used, worn, bought; the camp's Save): the save point
// takes the change at once, so that a save made next keeps it. Its header, the script and label a
// load enters, stays the one the scene or the floor made: the running script's label would enter
// the camp's caller elsewhere.
void StoreRequestedSavePoint()
{
    if (rothmel::battle::battle_core_t::current() != nullptr) {
        rothmel::battle::store_resume_point_now();
        return;
    }
    const rothmel::app::menu_services_t& menus = rothmel::app::ShellServices().menus;
    if (!menus.saving_allowed || !menus.saving_allowed())
        return;
    if (!menus.save_point_header || menus.save_point_header().empty())
        return;
    rothmel::app::CallIf(menus.refresh_save_point_data);
}

}  // namespace

void InstallBattleCampLinks()
{
    rothmel::battle::open_camp_link() = [](std::int32_t command, std::int32_t argument) -> std::weak_ptr<void> {
        return rothmel::camp::launch_from_battle(rothmel::battle::make_io(), command, argument);
    };
    rothmel::battle::player_switch_link() = [](std::int32_t id) {
        if (const std::shared_ptr<rothmel::camp::system_t> camp = rothmel::camp::current_camp().lock())
            camp->switch_player(id);
    };
    rothmel::camp::CampLinks().request_save_point = [](bool) { StoreRequestedSavePoint(); };
}
