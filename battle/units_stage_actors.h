// The units' actors on the test stages built on the units' battle view: the view each unit's
// actor is built from (the party's gauges and always-shown markers; the enemies' numbered gauges
// and markers, fading out while they are out of sight), and the actors of units that come into
// the battle: the add-actor orders build theirs through `act::actor_entry_command`, and a
// companion the unit operations bring in gets its actor at once.
#pragma once
#include <memory>

#include "presentation/interface/unit_view.h"

namespace rothmel::Interface {
class implement_t;
}

namespace rothmel::battle {

namespace unit {
class unit_t;
}

class stage_unit_ops_t;

presentation::unit_view_t stage_unit_view(unit::unit_t& unit);
// Builds the actor of the view; false, said on the log, when its record shows none.
bool add_stage_unit_actor(Interface::implement_t& implement, const presentation::unit_view_t& view);
// The add-actor orders and the operations' new companions build their actors on the implement
// while it lives.
void link_stage_unit_actors(stage_unit_ops_t& operations, const std::shared_ptr<Interface::implement_t>& implement);

}  // namespace rothmel::battle
