/*
 * Opens the help page as a click wait that owns a table drawer and registers it with the core's
 * draw nodes.
 */
#include "presentation/hud/manual.h"

#include <cfloat>
#include <cmath>

#include "framework/core.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {

manual_t::manual_t(const pre_shared::self_t<manual_t>& self, core::core_t& core, std::function<void()> done)
    : click_wait_t(self, core, std::move(done), {}, DBL_MAX), drawer_(std::make_shared<drawer_t>())
{
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(drawer_));
}

bool manual_t::is_decide_pressed()
{
    // F2 is polled only when the base class reports no decision.
    return click_wait_t::is_decide_pressed() || key_went_down(0x71);
}

std::weak_ptr<manual_t> cockpit_t::open_manual(std::function<void()> done)
{
    return make_pre_shared<manual_t>(*core, std::move(done));
}

}  // namespace rothmel::Interface
