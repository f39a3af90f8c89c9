// What the menu toolkit gives the shell: the frame menus' message hook, step and drawing, the
// default frame pictures and the "all menus finished" question.
#pragma once
#include "app/shell_services.h"

namespace rothmel::ui {

void InstallMenuServices(app::menu_services_t& menus);

}  // namespace rothmel::ui
