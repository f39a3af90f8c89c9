// 2,000 sprites of four cells each, advanced and drawn once per iteration, against the same
// 8,000 quads drawn straight with D3D_DrawTexture; both on the recording device, so the figures
// are the CPU cost of the sprite layer over the bare texture draw (aim: within 1.3x). The
// recording log is emptied after each frame: glibc would hand its freed pages back to the system
// and fault them in again the next frame, which swung the figures from 0.03x to 4x run to run, so
// freed memory stays with the process, and each case warms up before it is timed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/gfx/recording_backend.h"
#include "script/sprite/sprite.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kCellsPerSprite = 4;

class Device {
public:
    Device() : setup_(rothmel::gfx::UseRecordingBackend())
    {
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
    }
    ~Device()
    {
        D3D_DestroyApplication();
        rothmel::gfx::SetBackendFactory({});
    }
    void Clear() { setup_.log->Clear(); }

private:
    rothmel::gfx::recording_setup_t setup_;
};

sprite::SpriteData* FourCellData()
{
    auto* data = new sprite::SpriteData;
    data->contents.textures = {{"t.png", 0}};
    for (std::uint16_t frame = 1; frame <= 3; ++frame) {
        for (int i = 0; i < kCellsPerSprite; ++i) {
            sprite::SpriteCell cell;
            cell.frame = frame;
            cell.left = i * 8;
            cell.right = cell.left + 8;
            cell.bottom = 8;
            cell.offsetX = i * 8;
            data->contents.cells.push_back(cell);
        }
    }
    sprite::CompileAnimation("loop", "s50p1,2,3", {}, data->contents);
    return data;
}

void SpritesAdvancedAndDrawn(benchmark::State& state)
{
    Device device;
    sprite::SpriteData* data = FourCellData();
    std::vector<std::unique_ptr<sprite::ISprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = std::make_unique<sprite::ISprite>();
        sprite->Attach(data);
        sprite->x = static_cast<float>(i % 1200);
        sprite->y = static_cast<float>(i % 700);
        sprite->SetAnimationByName("loop", sprite::kSpritePlayLoop, 0.0);
        sprites.push_back(std::move(sprite));
    }
    sprite::ReleaseSpriteData(data);
    for (auto _ : state) {
        sprite::ISprite::UpdateAll(1.0 / 60);
        for (const auto& sprite : sprites)
            sprite->Draw(true);
        device.Clear();
    }
}

void QuadsDrawnStraight(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        for (int i = 0; i < kSprites * kCellsPerSprite; ++i) {
            const float x = static_cast<float>(i % 1200);
            const D3DRECTF quad{x, 0.0f, x + 8.0f, 8.0f};
            const D3DRECTF source{0.0f, 0.0f, 8.0f, 8.0f};
            D3D_DrawTexture(nullptr, quad, &source, 0xFFFFFFFF, 0.0f);
        }
        device.Clear();
    }
}

BENCHMARK(SpritesAdvancedAndDrawn)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(QuadsDrawnStraight)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
