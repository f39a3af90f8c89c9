#include "game/battle_camp_links.h"

#include "battle/battle_core.h"
#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "camp/camp_scene.h"

void InstallBattleCampLinks()
{
    rothmel::battle::open_camp_link() = [](std::int32_t command, std::int32_t argument) -> std::weak_ptr<void> {
        return rothmel::camp::launch_from_battle(rothmel::battle::make_io(), command, argument);
    };
    rothmel::battle::player_switch_link() = [](std::int32_t id) {
        if (const std::shared_ptr<rothmel::camp::system_t> camp = rothmel::camp::current_camp().lock())
            camp->switch_player(id);
    };
}
