// The tornado's funnel wiped in: 80 frames of 1/60 s from 0.8 s on, while the tornado rewrites
// the alpha of every vertex along the funnel's height each frame, the model advanced and drawn
// by the field scene on the recording device (BM_TornadoWipe), against the same funnel at one
// constant alpha advanced and drawn for as many frames (BM_FunnelConstantAlpha). Aim at most
// 1.5x: the ramp should cost little beside drawing the model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "bench/timed_by_hand.h"
#include "effect_bench_device.h"
#include "effects/classes/catastrophe.h"
#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_resources.h"
#include "graphics/field/field_scene.h"
#include "graphics/field/model.h"
#include "graphics/model/allocate_hierarchy.h"

namespace {

using rothmel::bench::seconds_taken;

constexpr int kWipeFrames = 80;
constexpr double kWipeFrame = 1.0 / 60.0;
constexpr int kFunnelSlices = 24;
constexpr int kFunnelRings = 17;

// A funnel wall of 24 slices and 17 rings from radius 1.5 at the ground to 14 at height 40,
// with vertex colours, spinning once a second.
std::string TornadoBenchFunnel()
{
    std::ostringstream x;
    const int vertices = kFunnelSlices * kFunnelRings;
    x << "Frame funnel { Mesh funnel_mesh { " << vertices << ";\n";
    for (int r = 0; r < kFunnelRings; ++r)
        for (int j = 0; j < kFunnelSlices; ++j) {
            const double f = static_cast<double>(r) / (kFunnelRings - 1);
            const double radius = 1.5 + 12.5 * f, a = 6.283185307 * j / kFunnelSlices;
            x << radius * std::cos(a) << ";" << 40.0 * f << ";" << radius * std::sin(a) << ";"
              << (r + 1 == kFunnelRings && j + 1 == kFunnelSlices ? ";\n" : ",\n");
        }
    const int faces = 2 * kFunnelSlices * (kFunnelRings - 1);
    x << faces << ";\n";
    for (int r = 0; r + 1 < kFunnelRings; ++r)
        for (int j = 0; j < kFunnelSlices; ++j) {
            const int a = r * kFunnelSlices + j, b = r * kFunnelSlices + (j + 1) % kFunnelSlices;
            x << "3;" << a << "," << b << "," << b + kFunnelSlices << ";, 3;" << a << "," << b + kFunnelSlices << ","
              << a + kFunnelSlices << (r + 2 == kFunnelRings && j + 1 == kFunnelSlices ? ";;\n" : ";,\n");
        }
    x << "MeshVertexColors { " << vertices << ";\n";
    for (int v = 0; v < vertices; ++v) x << v << ";0.8;0.8;0.7;0.9;" << (v + 1 == vertices ? ";\n" : ",\n");
    x << "}\nMeshMaterialList { 1; " << faces << ";\n";
    for (int f = 0; f < faces; ++f) x << (f + 1 == faces ? "0;;\n" : "0,");
    x << "Material wind { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n"
      << "AnimTicksPerSecond { 30; }\n"
      << "AnimationSet spin { Animation { { funnel } AnimationKey { 0; 2; 0; 4; 1;0;0;0;;, 30; 4; 0;0;1;0;;; } } }\n";
    return x.str();
}

// The funnel as "eftest_tornad" in the effect model folder for as long as the benchmark runs,
// unless the data folder holds one already.
class tornado_bench_file_t {
public:
    tornado_bench_file_t()
    {
        std::u16string name = CreateFileName(26, u"eftest_tornad");
        if (const auto marker = name.find(kLocalizeMarker); marker != std::u16string::npos)
            name.erase(marker, kLocalizeMarker.size());
        std::string path;
        for (char16_t c : name) path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        if (std::filesystem::exists(path)) return;
        path_ = path;
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << TornadoBenchFunnel();
    }
    ~tornado_bench_file_t()
    {
        if (!path_.empty()) std::filesystem::remove(path_);
    }
    tornado_bench_file_t(const tornado_bench_file_t&) = delete;
    tornado_bench_file_t& operator=(const tornado_bench_file_t&) = delete;

private:
    std::filesystem::path path_;
};

struct tornado_device_t {
    tornado_device_t() : device(D3DXVECTOR3(0.0f, 20.0f, -60.0f), D3DXVECTOR3(0.0f, 20.0f, 0.0f)) {}
    // One frame of the funnel: advanced with the model clock and drawn by the field scene.
    void DrawFrame(CFieldMap* map)
    {
        device.setup.log->Clear();
        CModel::AdvanceAll(map, kWipeFrame);
        DrawFieldScene(map);
    }
    effect_bench_device_t device;
    tornado_bench_file_t file;
};

void BM_TornadoWipe(benchmark::State& state)
{
    tornado_device_t device;
    for (auto _ : state) {
        ClearTasks();
        auto* tornado = new efEffect::CTempest(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f);
        if (tornado->Model.Map == nullptr) {
            state.SkipWithError("the benchmark's funnel could not be loaded");
            return;
        }
        UpdateEffects(0.0);
        tornado->Elapsed = 0.8;
        state.SetIterationTime(seconds_taken([&] {
            for (int frame = 0; frame < kWipeFrames; ++frame) {
                UpdateEffects(kWipeFrame);
                device.DrawFrame(tornado->Model.Map);
            }
        }));
    }
}
BENCHMARK(BM_TornadoWipe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FunnelConstantAlpha(benchmark::State& state)
{
    tornado_device_t device;
    EffectFieldModel funnel;
    if (!funnel.LoadEffectFieldMap(u"eftest_tornad", 26, false)) {
        state.SkipWithError("the benchmark's funnel could not be loaded");
        return;
    }
    funnel.SetAlpha(0.9f);
    for (auto _ : state) {
        for (int frame = 0; frame < kWipeFrames; ++frame) {
            UpdateEffects(kWipeFrame);
            funnel.SetAlpha(0.9f);
            device.DrawFrame(funnel.Map);
        }
    }
}
BENCHMARK(BM_FunnelConstantAlpha)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
