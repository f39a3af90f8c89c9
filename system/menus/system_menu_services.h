// Hands the system menus to the application shell and the scene: the system menu command, the
// save and load screens, the questions before quitting and returning to the title, the slot
// commands of the window menu, and what the shell asks about open menus.
#pragma once

namespace rothmel::app {
struct menu_services_t;
}

namespace rothmel::sysmenu {

void InstallSystemMenuServices(app::menu_services_t& menus);

}  // namespace rothmel::sysmenu
