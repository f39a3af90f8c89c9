// The facade's marker commands beyond the marks themselves: refreshing, the presentation's marker
// state, one actor's marker hidden for a while, and the battle-wide blindness.
#include <utility>

#include "presentation/interface/actor.h"
#include "presentation/interface/command.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/marker.h"

namespace rothmel::Interface {

driver::node_ptr interface_t::update_markers(std::set<unit_id_t> units) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, units = std::move(units)] { refresh_marks(*implement, units); });
}

driver::node_ptr interface_t::update_marker(bool radar_flag) const
{
    implement_t* implement = raw_;
    return make_callback(raw_, [implement, radar_flag] { implement->update_marker_state(radar_flag); });
}

driver::node_ptr interface_t::hide_marker(unit_id_t unit, std::weak_ptr<const void> object) const
{
    return make_actor_callback(raw_, unit,
                               [object = std::move(object)](actor_t& actor) { actor.add_marker_hide_token(object); });
}

driver::node_ptr interface_t::set_marker_blind(bool blind) const
{
    return make_callback(raw_, [blind] { marker_blind = blind; });
}

}  // namespace rothmel::Interface
