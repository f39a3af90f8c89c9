// The figure of the unit a camp screen describes, standing in the lower right corner. Loading a
// figure is expensive, so it waits a little longer than one key auto-repeat step: a cursor that
// moves on at the repeat rate drops its handle before anything loads. Handles for the same unit
// share one figure.
#pragma once
#include <cstdint>
#include <memory>

namespace rothmel::camp {

class system_t;

// The owner handle of the unit's figure: shown while any handle is held; empty for race 0.
std::shared_ptr<void> show_figure(system_t& system, std::int32_t race);
// Seconds a new figure waits before it loads.
double figure_delay();

}  // namespace rothmel::camp
