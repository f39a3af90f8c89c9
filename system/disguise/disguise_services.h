// Hands the shell the disguise screens: the main window's hooks for the current disguise, the
// disguise command and its availability.
#pragma once

namespace rothmel::app {
struct menu_services_t;
}

namespace rothmel::disguise {

void InstallDisguiseServices(app::menu_services_t& menus);

}  // namespace rothmel::disguise
