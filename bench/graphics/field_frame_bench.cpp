// The demo's cave room drawn by the field renderer on the OpenGL device at 1280x720 as the field
// test stage draws it (background dome, fog, the room's materials), once with the default options
// (shadow map, glare, the pool's reflection and bump mapping on), once with those four off and once
// with each alone, in the same run. Aim: the default frame at most 4 times the CPU of the plain
// one. Frames report wall time and the CPU time of the whole process, the software renderer's
// threads included.
// Needs a display and the staged demo data of the preset: run under tests/virtual_display.sh
// with LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/xfile_extend.h"
#include "platform/fs.h"
#include "platform/gfx/device_state.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

using namespace rothmel;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

// The application on the OpenGL device with the cave room loaded; ready() is false without a
// display or the demo data.
class cave_room_t {
public:
    cave_room_t()
    {
        gfx::SetBackendFactory({});
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL)))
            return;
        platform::SetProgramFolder(platform::FromHostPath(std::string(ROTHMEL_BINARY_DIR) + "/demo/stage/"));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        FieldShaderCaps().pixel = [] { return true; };
        FieldShaderCaps().vertex = [] { return true; };
        map_ = new CFieldMap();
        CXFileExtend definitions;
        if (!definitions.Load(CreateFileName(21, u"cave\\cave_room.txt")) ||
            map_->LoadModel(CreateFileName(21, u"cave\\cave_room").c_str(), &definitions, nullptr, nullptr, false, 0) ==
                nullptr ||
            !setting_.Load(CreateFileName(21, u"cave\\cave_room_env.txt").c_str()))
            return;
        requested_ = FieldRenderState().featureFlags;
        ready_ = true;
    }
    ~cave_room_t()
    {
        if (map_ != nullptr)
            map_->Release();
        D3D_DestroyApplication();
    }
    cave_room_t(const cave_room_t&) = delete;
    cave_room_t& operator=(const cave_room_t&) = delete;

    bool ready() const { return ready_; }

    // One frame drawn, presented and finished by the driver.
    void Frame()
    {
        IDirect3DDevice9Ex* device = d3dApplication->device;
        FieldRenderState().featureFlags = requested_;
        FieldRenderState().passHook = nullptr;
        D3D_SetPerspective(setting_.fov, setting_.aspect, setting_.nearZ, setting_.farZ);
        setting_.ApplyCamera();
        setting_.ApplyLights();
        device->SetRenderState(D3DRS_LIGHTING, 1);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_AMBIENT, setting_.ambientColor);
        device->SetRenderState(D3DRS_SPECULARENABLE, static_cast<std::uint32_t>(setting_.specularEnable));
        device->SetRenderState(D3DRS_FOGENABLE, static_cast<std::uint32_t>(setting_.fogEnable));
        device->SetRenderState(D3DRS_FOGCOLOR, setting_.fogColor);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        device->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(setting_.fogStart));
        device->SetRenderState(D3DRS_FOGEND, gfx::FloatState(setting_.fogEnd));
        device->BeginScene();
        const RECT rect{0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
        DrawField(nullptr, &setting_, &rect, map_);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        glFinish();
    }

private:
    CFieldMap* map_ = nullptr;
    SFieldSetting setting_;
    std::uint32_t requested_ = 0;
    bool ready_ = false;
};

// The four features as bits of range 0: shadows 1, glare 2, reflection 4, bump mapping 8; each bit
// set takes the default option, each clear turns it off. 0 is the plain frame, 15 the defaults;
// one bit alone shows what that feature costs (the reflection is drawn by the bump shader: it is
// measured with bump mapping, against bump mapping alone).
enum feature_bits_t : std::int64_t { kShadowBit = 1, kGlareBit = 2, kReflectBit = 4, kBumpBit = 8 };

void BM_CaveRoomFrame(benchmark::State& state)
{
    const MainSettings saved = mainSettings;
    const MainSettings defaults{};
    const auto on = [&](std::int64_t bit) { return (state.range(0) & bit) != 0; };
    mainSettings.ShadowEnable = on(kShadowBit) ? defaults.ShadowEnable : 0;
    mainSettings.GlareEnable = on(kGlareBit) ? defaults.GlareEnable : 0;
    mainSettings.ReflectLevel = on(kReflectBit) ? defaults.ReflectLevel : 0;
    mainSettings.BumpEnable = on(kBumpBit) ? defaults.BumpEnable : 0;
    {
        cave_room_t room;
        if (!room.ready()) {
            state.SkipWithError("no OpenGL 3.3 display or no staged demo data");
        } else {
            room.Frame(); // targets, shadow map and programs are made on the first frame
            for (auto _ : state)
                room.Frame();
        }
    }
    mainSettings = saved;
}
BENCHMARK(BM_CaveRoomFrame)
    ->ArgName("features")
    ->Arg(0)
    ->Arg(kShadowBit | kGlareBit | kReflectBit | kBumpBit)
    ->Arg(kShadowBit)
    ->Arg(kGlareBit)
    ->Arg(kBumpBit)
    ->Arg(kBumpBit | kReflectBit)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
