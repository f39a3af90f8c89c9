// The application's device on the recording backend, opened once for a fuzz run: effects draw
// into its log instead of a window.
#pragma once
#include <memory>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

inline rothmel::gfx::recording_log_t* OpenRecordingDevice()
{
    static rothmel::gfx::recording_log_t* log = []() -> rothmel::gfx::recording_log_t* {
        rothmel::gfx::recording_setup_t setup = rothmel::gfx::UseRecordingBackend();
        if (D3D_CreateApplication(false) != 1) return nullptr;
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(64, 64);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) return nullptr;
        static std::shared_ptr<rothmel::gfx::recording_log_t> kept = setup.log;
        return kept.get();
    }();
    return log;
}
