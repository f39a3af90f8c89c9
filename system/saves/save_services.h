// Hands saving and loading to the application shell: the scene's save points, the save and load
// commands of the window menu and the quick keys, the slot items, the slot pictures and the
// start-up repair; and the area's script functions to the script engine.
#pragma once

namespace rothmel::app {
struct menu_services_t;
}

namespace rothmel::saves {

void InstallSaveServices(app::menu_services_t& menus);

}  // namespace rothmel::saves
