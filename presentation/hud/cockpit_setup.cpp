#include "presentation/hud/cockpit_setup.h"

#include "presentation/hud/actor_widgets.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::Interface {

void fill_cockpit_points(cockpit_t& cockpit)
{
    // The cockpit owns its points, so they reach it by a plain reference; the actors' drawers
    // are listed by the points that use them.
    auto widgets = std::make_shared<actor_widgets_list_t>();
    cockpit.remove_unit = [&cockpit, widgets](std::int32_t unit) {
        cockpit.remove_valet_drawer(unit, false);
        widgets->remove(unit);
    };
    cockpit.new_actor = [&cockpit, widgets](const std::shared_ptr<actor_t>& actor) {
        if (cockpit.core != nullptr)
            widgets->add(*cockpit.core, actor);
    };
    cockpit.unit_record = [widgets](std::int32_t unit) { return widgets->record(unit); };
    // The display mode is the radar's; without a radar it reads 1 and is not switched.
    cockpit.get_mode = [&cockpit] { return cockpit.radar ? cockpit.radar->mode : 1; };
    cockpit.set_mode = [&cockpit](std::int32_t mode) {
        if (cockpit.radar)
            cockpit.set_radar_mode(mode);
    };
}

void InstallCockpit()
{
    cockpit_setup() = fill_cockpit_points;
}

}  // namespace rothmel::Interface
