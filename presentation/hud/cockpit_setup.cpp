#include "presentation/hud/cockpit_setup.h"

#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {

void fill_cockpit_points(cockpit_t& cockpit)
{
    // The cockpit owns its points, so they reach it by a plain reference.
    cockpit.remove_unit = [&cockpit](std::int32_t unit) { cockpit.remove_valet_drawer(unit, false); };
}

void InstallCockpit()
{
    cockpit_setup() = fill_cockpit_points;
}

}  // namespace rothmel::Interface
