// A hundred puppets (fifty demo walkers, fifty sprite units) advanced and drawn a frame at a time,
// against the same models and sprites posed and drawn directly, in one run. The aim is that the
// puppets take at most one and a half times as long. Runs on the recording device from the staged
// demo data: no display needed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/file_names.h"
#include "framework/frame.h"
#include "framework/render_param.h"
#include "graphics/device/d3d_application.h"
#include "graphics/model/d3d_object.h"
#include "platform/fs.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"
#include "presentation/puppet/puppet.h"
#include "script/sprite/sprite.h"

namespace {

using namespace rothmel;

constexpr int kEachKind = 50;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpacing = 30.0f;

// The recording device's log, cleared by both sides after every frame: a log left to grow
// would time its own page faults, and more of them on the side that makes more device calls.
gfx::recording_log_t& OpenDemoData()
{
    static const gfx::recording_setup_t setup = [] {
        gfx::recording_setup_t made = gfx::UseRecordingBackend();
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        const auto stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        platform::SetProgramFolder(platform::FromHostPath(stage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return made;
    }();
    return *setup.log;
}

D3DXVECTOR3 Place(int i) { return D3DXVECTOR3(kSpacing * static_cast<float>(i % 10), 0.0f, kSpacing * static_cast<float>(i / 10)); }

void AdvanceAndDrawPuppets(benchmark::State& state)
{
    gfx::recording_log_t& log = OpenDemoData();
    std::vector<std::shared_ptr<puppet::implement_t>> puppets;
    for (int i = 0; i < 2 * kEachKind; ++i) {
        const bool walker = i % 2 == 0;
        auto made = std::make_shared<puppet::implement_t>(walker ? 'M' : 'S',
                                                          puppet::name_t(walker ? "ENEMY\\WALKER" : "UNIT\\CH001"), 20.0f);
        made->base_position = Place(i);
        made->request_motion(puppet::name_t("RUN"), -1, false, nullptr, 111, true, false);
        puppets.push_back(std::move(made));
    }
    core::frame_t frame;
    frame.delta = kFrame;
    frame.running = true;
    render::param_t body;
    body.layer = 1;
    for (auto _ : state) {
        for (const auto& puppet : puppets)
            puppet->advance(frame);
        for (const auto& puppet : puppets) {
            puppet->prepare(body);
            puppet->render(body);
        }
        log.Clear();
    }
}
BENCHMARK(AdvanceAndDrawPuppets)->Unit(benchmark::kMillisecond)->UseRealTime();

void PoseAndDrawDirectly(benchmark::State& state)
{
    gfx::recording_log_t& log = OpenDemoData();
    std::vector<D3DObject*> models;
    std::vector<std::unique_ptr<sprite::ISprite>> sprites;
    for (int i = 0; i < kEachKind; ++i) {
        D3DObject* model = nullptr;
        D3D_LoadObject(&model, CreateFileName(20, u"ENEMY\\walker").c_str(), 0);
        if (model != nullptr) {
            model->SetAnimation(model->FindAnimation("walk"), 0.0);
            model->position = Place(2 * i);
            model->scale = D3DXVECTOR3(20.0f, 20.0f, 20.0f);
            model->flags |= kObjectTransformChanged;
            models.push_back(model);
        }
        std::unique_ptr<sprite::ISprite> sprite(sprite::ISprite::Create(u"UNIT\\CH001", 1));
        if (sprite) {
            sprite->SetAnimationByName("RUN_00", sprite::kSpritePlayLoop, 0.0);
            const D3DXVECTOR3 at = Place(2 * i + 1);
            sprite->x = at.x;
            sprite->y = at.y;
            sprite->z = at.z;
            sprite->scaleX = sprite->scaleY = 20.0f;
            sprites.push_back(std::move(sprite));
        }
    }
    for (auto _ : state) {
        for (D3DObject* model : models)
            model->Update(kFrame);
        for (const auto& sprite : sprites)
            sprite->Advance(kFrame);
        for (D3DObject* model : models)
            model->Render();
        for (const auto& sprite : sprites) {
            sprite->Draw3D(5);
            sprite->Draw3D(5);
        }
        log.Clear();
    }
    for (D3DObject* model : models)
        model->Release();
}
BENCHMARK(PoseAndDrawDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
