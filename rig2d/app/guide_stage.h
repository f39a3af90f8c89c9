// The guide on the test stage (ROTHMEL_TEST_STAGE=guide): the demo character in the middle of the
// screen, idling, blinking and breathing, its head turned toward the pointer.
#pragma once

namespace Rig2D::Facet::App {

// Adds the guide content to the test stage; called once at start-up.
void InstallGuideStage();

}  // namespace Rig2D::Facet::App
