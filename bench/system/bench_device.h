// The recording device the system benchmarks draw on, 1280x720: made on first use and kept to the
// end of the process, so that the textures and fonts the menus and the title keep between runs
// never outlive their device.
#pragma once
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

inline rothmel::gfx::recording_log_t& SystemBenchDevice()
{
    static const rothmel::gfx::recording_setup_t setup = [] {
        rothmel::gfx::recording_setup_t made = rothmel::gfx::UseRecordingBackend();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        return made;
    }();
    return *setup.log;
}
