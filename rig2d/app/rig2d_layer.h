// Start-up and shutdown of the Rig2D layer, run by the shell after the device is made and before
// the script engine starts, and again before the device is released.
#pragma once
#include "app/shell_services.h"
#include "rig2d/app/rig2d_context.h"

namespace Rig2D::Facet::App {

void StartRig2D();
void StopRig2D();
// The layer's clock while the layer runs, else null.
Rig2DClock* LayerClock();

// Fills the shell's Rig2D services: start runs StartRig2D, stop runs StopRig2D and then drops the
// clock.
void InstallRig2DServices(rothmel::app::rig2d_services_t& services);

}  // namespace Rig2D::Facet::App
