#include "presentation/hud/cockpit_setup.h"

#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/radar.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {
namespace {

// The loss overlay's value on every gauge panel that shows values.
void set_panels_loss(cockpit_t& cockpit, double value)
{
    if (cockpit.pc_drawer)
        cockpit.pc_drawer->set_loss(value);
    if (cockpit.mp_drawer)
        cockpit.mp_drawer->set_loss(value);
    if (cockpit.tp_drawer)
        cockpit.tp_drawer->set_loss(value);
    if (const std::shared_ptr<dp_drawer_t> dp = cockpit.dp_drawer.lock())
        dp->set_loss(value);
    for (const auto& [actor_id, weak] : cockpit.valet_drawers_by_actor)
        if (const std::shared_ptr<vl_drawer_t> valet = weak.lock())
            valet->set_loss(value);
}

}  // namespace

void fill_cockpit_points(cockpit_t& cockpit)
{
    // The cockpit owns its points, so they reach it by a plain reference.
    cockpit.remove_unit = [&cockpit](std::int32_t unit) { cockpit.remove_valet_drawer(unit, false); };
    // The display mode is the radar's; without a radar it reads 1 and is not switched.
    cockpit.get_mode = [&cockpit] { return cockpit.radar ? cockpit.radar->mode : 1; };
    cockpit.set_mode = [&cockpit](std::int32_t mode) {
        if (cockpit.radar)
            cockpit.set_radar_mode(mode);
    };
    cockpit.loss_sink = [&cockpit](double value) { set_panels_loss(cockpit, value); };
}

void InstallCockpit()
{
    cockpit_setup() = fill_cockpit_points;
}

}  // namespace rothmel::Interface
