// The display settings of section "main" turned into the presentation parameters: colour depth,
// depth-stencil format, refresh rate, presentation interval and multisampling, each as far as
// the Direct3D object says the device allows.
#pragma once

// Refreshes the global `presentParameters` for the window mode they already hold. Nothing
// changes without a Direct3D object, since nothing could be checked.
void RefreshPresentParameters();
