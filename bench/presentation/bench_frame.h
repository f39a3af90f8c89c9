// What the presentation benchmarks share: one frame of a core's advance passes at 1/60 s, with
// the repeated passes its commands ask for, and the device opened once per process: the
// recording device, or with ROTHMEL_BENCH_GL_DEVICE=1 the OpenGL device (run the program under
// tests/virtual_display.sh with LIBGL_ALWAYS_SOFTWARE=1), which presents every frame.
#pragma once
#include <cstdlib>
#include <memory>

#include "framework/core.h"
#include "framework/frame.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/text_services.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace rothmel::bench {

inline constexpr double kFrameSeconds = 1.0 / 60;

inline void advance_frame(core::core_t& core)
{
    core::frame_t frame;
    frame.running = true;
    frame.advancing = true;
    frame.delta = kFrameSeconds;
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

inline bool on_gl_device()
{
    static const bool gl = std::getenv("ROTHMEL_BENCH_GL_DEVICE") != nullptr;
    return gl;
}

// The device the benchmarks draw on, made at the first call, and its log (empty on OpenGL).
inline gfx::recording_log_t& recording_device()
{
    static const gfx::recording_setup_t setup = [] {
        gfx::recording_setup_t made;
        if (on_gl_device()) {
            made.log = std::make_shared<gfx::recording_log_t>();
            gfx::SetBackendFactory({});
        } else {
            made = gfx::UseRecordingBackend();
        }
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        // As the game's start does: without the rasteriser no font has a face, and text would
        // cost a failed glyph fill per character every frame instead of cached glyphs.
        StartGdiPlus();
        return made;
    }();
    return *setup.log;
}

// The end of a drawn frame: presented on OpenGL, so that the driver does the frame's work.
inline void end_drawn_frame()
{
    if (on_gl_device() && D3D_Device() != nullptr)
        D3D_Device()->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace rothmel::bench
