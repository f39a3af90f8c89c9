// What the presentation benchmarks share: one frame of a core's advance passes at 1/60 s, with
// the repeated passes its commands ask for, and the recording device opened once per process.
#pragma once
#include "framework/core.h"
#include "framework/frame.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace rothmel::bench {

inline void advance_frame(core::core_t& core)
{
    core::frame_t frame;
    frame.running = true;
    frame.advancing = true;
    frame.delta = 1.0 / 60;
    core.advancers.advance_all(frame);
    while (core.repeat_step) {
        core.repeat_step = false;
        frame.delta = 0.0;
        core.advancers.advance_all(frame);
    }
    // What the core's draw lets go at the end of every frame (boosters whose time ran out wait
    // there, still advancing, until it does).
    core.release_queue.clear();
}

// The recording device the benchmarks draw on, made at the first call.
inline gfx::recording_log_t& recording_device()
{
    static const gfx::recording_setup_t setup = [] {
        gfx::recording_setup_t made = gfx::UseRecordingBackend();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        return made;
    }();
    return *setup.log;
}

}  // namespace rothmel::bench
