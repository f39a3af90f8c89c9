// Fills the points each new cockpit offers the presentation below it.
#pragma once

namespace rothmel::Interface {

class cockpit_t;

void fill_cockpit_points(cockpit_t& cockpit);
// Makes every new cockpit get its points (start-up).
void InstallCockpit();

}  // namespace rothmel::Interface
