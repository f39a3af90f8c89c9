// What the HUD windows that show a widget menu share: the empty base that names them, and their
// registration on a core.
#pragma once
#include <memory>

#include "ui/list_menu.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class has_menu_t {};

// Puts the menu into the core's draw and input containers (both hold it weakly).
void register_menu(core::core_t& core, const std::shared_ptr<widget::menu::menu_t>& menu);

}  // namespace rothmel::Interface
