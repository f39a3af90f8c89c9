// Thirty catalogue numbers started in one frame, then three seconds of 1/60 s frames updated and
// drawn on the recording device (BM_CatalogueNumbers), against as many plain textured billboards
// as those numbers keep alive on average, each running the channels of one of the numbers' live
// particles (their animators, easings and values, taken halfway through the run), updated and
// drawn for as many frames (BM_CataloguePlainQuads). The layer of most of the particles is drawn
// with the blend the battle gives it. Both report "ns_per_particle_frame", the
// cost of a frame divided by its live particles. The aim is at most 3 times the plain figure:
// the entries and their effects' timelines should cost little beside the particles they make.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "effect_bench_device.h"
#include "effects/catalogue/play_effect.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/state_guards.h"

namespace {

const D3DXVECTOR3 kCatalogueBenchAt(0.0f, 0.0f, 80.0f);
constexpr int kCatalogueBenchFrames = 180;
constexpr double kCatalogueBenchFrame = 1.0 / 60.0;

// Numbers from every range of the table: hits, auras, storms, bolts, healings, explosions.
constexpr std::array<std::int32_t, 30> kBenchNumbers = {1,   7,   22,  36,  48,  59,  67,  101, 154, 193,
                                                        228, 317, 338, 349, 401, 450, 507, 532, 565, 582,
                                                        600, 621, 651, 656, 675, 679, 686, 698, 723, 731};

std::size_t CatalogueBenchLive()
{
    std::size_t live = 0;
    for (std::int32_t type = 0; type < kRenderTypeCount; ++type)
        if (const CVertexMgr* manager = VertexMgrFor(type)) live += manager->LiveCount();
    return live;
}

// The layer most of the numbers' particles are on, drawn as the battle's field pass draws it:
// added over the scene (source alpha, one), with no depth writes. The other layers are drawn
// with the device's first states.
constexpr std::int32_t kAddedLayer = 5;

void DrawAddedLayer()
{
    using rothmel::device_state::render_state_guard_t;
    render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, 1);
    render_state_guard_t source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    render_state_guard_t destination(D3DRS_DESTBLEND, D3DBLEND_ONE);
    render_state_guard_t depthWrites(D3DRS_ZWRITEENABLE, 0);
    DrawEffectLayer(kAddedLayer, 0xFFFFFFFFu);
}

void DrawCatalogueBenchFrame(effect_bench_device_t& device)
{
    device.setup.log->Clear();
    UpdateEffects(kCatalogueBenchFrame);
    for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) {
        if (layer == kAddedLayer)
            DrawAddedLayer();
        else
            DrawEffectLayer(layer, 0xFFFFFFFFu);
    }
}

// The effects a number hands back are kept by the benchmark, as a puppet keeps them.
std::vector<CEffect*> PlayBenchNumbers()
{
    std::vector<CEffect*> owned;
    for (const std::int32_t number : kBenchNumbers) {
        EffectRequest request;
        request.number = number;
        request.position = kCatalogueBenchAt;
        request.target = kCatalogueBenchAt + D3DXVECTOR3(20.0f, 0.0f, 0.0f);
        request.scale = 2.0f;
        request.param1 = 0.5f;
        CEffect* kept = PlayEffect(request);
        if (kept == nullptr) continue;
        kept->Flags |= kTaskKeepAfterFinish;
        kept->RegisterTask(kRegisterSlot);
        owned.push_back(kept);
    }
    return owned;
}

struct catalogue_run_t {
    double seconds = 0.0;
    double particleFrames = 0.0;
};

// What a live particle's update runs: its channels and which of them are animated.
struct channel_set_t {
    std::array<MotionChannel, kChannelCount> channels;
    std::uint8_t animated;
};

std::vector<channel_set_t> LiveChannelSets()
{
    std::vector<channel_set_t> sets;
    for (std::int32_t type = 0; type < kRenderTypeCount; ++type)
        if (const CVertexMgr* manager = VertexMgrFor(type))
            for (const CBillboard* p : manager->Particles())
                if (p != nullptr) sets.push_back({p->Channels, p->AnimatedChannels});
    return sets;
}

// A run of the numbers; with SAMPLE, the channel sets of the particles live halfway through it.
catalogue_run_t RunBenchNumbers(effect_bench_device_t& device, std::vector<channel_set_t>* sample = nullptr)
{
    catalogue_run_t run;
    const std::vector<CEffect*> owned = PlayBenchNumbers();
    UpdateEffects(0.0);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kCatalogueBenchFrames; ++frame) {
        DrawCatalogueBenchFrame(device);
        run.particleFrames += static_cast<double>(CatalogueBenchLive());
        if (sample != nullptr && frame == kCatalogueBenchFrames / 2) *sample = LiveChannelSets();
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (CEffect* task : owned) delete task;
    ClearTasks();
    return run;
}

void BM_CatalogueNumbers(benchmark::State& state)
{
    effect_bench_device_t device(D3DXVECTOR3(0.0f, 10.0f, 0.0f), kCatalogueBenchAt);
    catalogue_run_t total;
    for (auto _ : state) {
        const catalogue_run_t run = RunBenchNumbers(device);
        total.seconds += run.seconds;
        total.particleFrames += run.particleFrames;
    }
    state.counters["ns_per_particle_frame"] = total.particleFrames > 0.0 ? total.seconds * 1e9 / total.particleFrames : 0.0;
    state.counters["live_particles"] =
        total.particleFrames / (kCatalogueBenchFrames * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CatalogueNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

// A textured billboard spread over the same area as the effects, running the channels of a
// number's particle. It lives for the whole run: the channels' animators go on where the
// particle's would have ended it.
void AddPlainBenchQuad(int i, const channel_set_t& set)
{
    const D3DXVECTOR3 at = kCatalogueBenchAt + D3DXVECTOR3(static_cast<float>(i % 40) - 20.0f,
                                                           static_cast<float>(i / 40 % 40) - 20.0f, 0.0f);
    auto* quad = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(1.0f, 1.0f), 0x80FFC060u), 1.0e9, 5);
    quad->Channels = set.channels;
    quad->AnimatedChannels = set.animated;
    RegisterTexturedPrimitive(u"ball_02", quad);
}

void BM_CataloguePlainQuads(benchmark::State& state)
{
    effect_bench_device_t device(D3DXVECTOR3(0.0f, 10.0f, 0.0f), kCatalogueBenchAt);
    std::vector<channel_set_t> sets;
    const catalogue_run_t measure = RunBenchNumbers(device, &sets);
    const auto count = static_cast<int>(std::lround(measure.particleFrames / kCatalogueBenchFrames));
    if (sets.empty()) {
        state.SkipWithError("no particle lives halfway through the numbers' run");
        return;
    }
    for (int i = 0; i < count; ++i) AddPlainBenchQuad(i, sets[static_cast<std::size_t>(i) % sets.size()]);
    UpdateEffects(0.0);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kCatalogueBenchFrames; ++frame) DrawCatalogueBenchFrame(device);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double particleFrames = static_cast<double>(count) * kCatalogueBenchFrames * static_cast<double>(state.iterations());
    state.counters["ns_per_particle_frame"] = particleFrames > 0.0 ? seconds * 1e9 / particleFrames : 0.0;
    state.counters["live_particles"] = static_cast<double>(CatalogueBenchLive());
    ClearTasks();
}
BENCHMARK(BM_CataloguePlainQuads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
