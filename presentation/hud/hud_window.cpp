/*
 * Registers one menu for both drawing and input; the caller must keep the menu alive.
 */
#include "presentation/hud/hud_window.h"

#include "framework/core.h"

namespace rothmel::Interface {

void register_menu(core::core_t& core, const std::shared_ptr<widget::menu::menu_t>& menu)
{
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(menu));
    core.inputters.add(std::shared_ptr<inputter::node_t>(menu));
}

}  // namespace rothmel::Interface
