// The device the effect benchmarks draw on: the recording backend with a 1280 x 720 window, the
// data folders named, the camera looking from one point at another, the effect view captured
// and sounds going nowhere. The effects are cleared and the application destroyed with it.
#pragma once
#include <string>

#include "base/file_names.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

struct effect_bench_device_t {
    effect_bench_device_t(const D3DXVECTOR3& eye, const D3DXVECTOR3& target) : setup(rothmel::gfx::UseRecordingBackend())
    {
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        D3D_SetPerspective(1.0471976f, 1280.0f / 720.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(eye, target, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        EffectView::Capture();
        SetEffectSoundSink([](const std::u16string&, std::int32_t) { return S_OK; });
    }
    ~effect_bench_device_t()
    {
        ClearTasks();
        SetEffectSoundSink({});
        D3D_DestroyApplication();
    }
    effect_bench_device_t(const effect_bench_device_t&) = delete;
    effect_bench_device_t& operator=(const effect_bench_device_t&) = delete;

    rothmel::gfx::recording_setup_t setup;
};
