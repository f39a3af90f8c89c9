// Hands the title to the rest of the game: the scene marks what it shows in the gallery, and
// the title's script functions join the script interface.
#pragma once

namespace rothmel::app {
struct menu_services_t;
}

void InstallTitleServices(rothmel::app::menu_services_t& menus);
