// The shell's graphics services on the Direct3D application object: device creation on the main
// window, the presentation parameters and dialog mode, the frame's scene, clear and present,
// resets, screen-space states, overlay planes, cursor pictures and saving the back buffer,
// installed by the program so that the shell library reaches the graphics library.
#pragma once

#include "app/shell_services.h"
#include "platform/gfx/d3d_types.h"

// The presentation parameters that start-up, the window modes and resets use: a 1280 x 720
// window until the screen size is known.
extern D3DPRESENT_PARAMETERS presentParameters;

void InstallGraphicsServices(rothmel::app::graphics_services_t& graphics);
