#include "battle/act/value_orders.h"

#include "presentation/hud/panel_commands.h"

namespace rothmel::battle::act {

void add_valet_cockpit_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(Interface::make_add_valet_callback(facade, valet_unit, actor_id, level, hp, max_hp, valet_order,
                                                   false));
    // A container start leaves nothing for the track to wait for.
    out = std::dynamic_pointer_cast<driver::node_t>(start);
}

}  // namespace rothmel::battle::act
