// 64 thrown objects in flight, updated and drawn for a second of 1/60 s frames on the recording
// device (BM_FlyingArrows: glowing arrows with their held glow and their trail of sparks;
// BM_FlyingKunai: the model alone), against the same mesh placed and rendered 64 times a frame
// with D3DObject::Render for as many frames (BM_PlainMeshRenders). The aim is at most 1.3x the
// plain renders: flying, turning and spinning should cost little beside drawing the model.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/timed_by_hand.h"
#include "effect_bench_device.h"
#include "effects/classes/projectile.h"
#include "effects/framework/effect_resources.h"
#include "graphics/model/d3d_object.h"
#include "tests/effects/effect_mesh_file.h"

namespace {

using rothmel::bench::seconds_taken;

constexpr int kThrown = 64;
constexpr int kFlightFrames = 60;
constexpr double kFlightFrame = 1.0 / 60.0;
constexpr const char16_t* kBenchMesh = u"projectile_bench_box";

// A box of twelve triangles in the object mesh folder, for as long as the benchmark runs.
class projectile_bench_mesh_t : public rothmel::test::effect_mesh_file_t {
public:
    projectile_bench_mesh_t()
        : effect_mesh_file_t("projectile_bench_box",
                             "Frame box { Mesh box_mesh { 8; -0.2;-4;-0.2;, 0.2;-4;-0.2;, 0.2;0;-0.2;, -0.2;0;-0.2;,"
                             " -0.2;-4;0.2;, 0.2;-4;0.2;, 0.2;0;0.2;, -0.2;0;0.2;;\n"
                             " 12; 3;0,2,1;, 3;0,3,2;, 3;4,5,6;, 3;4,6,7;, 3;0,1,5;, 3;0,5,4;, 3;3,7,6;, 3;3,6,2;,"
                             " 3;0,4,7;, 3;0,7,3;, 3;1,2,6;, 3;1,6,5;;\n"
                             " MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;;"
                             " Material grey { 0.7;0.7;0.7;1;; 0; 0;0;0;; 0;0;0;; } } } }\n")
    {
    }
};

// The mesh file lives for as long as the device.
struct projectile_device_t {
    projectile_device_t() : device(D3DXVECTOR3(0.0f, 10.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 80.0f)), setup(device.setup) {}
    projectile_bench_mesh_t file;
    effect_bench_device_t device;
    rothmel::gfx::recording_setup_t& setup;
};

D3DXVECTOR3 ThrowSpot(int i, float side)
{
    return {side * 40.0f, static_cast<float>(i % 8) * 3.0f, 60.0f + static_cast<float>(i / 8) * 4.0f};
}

// False when the mesh could not be loaded.
bool ThrowAll(std::int32_t kind)
{
    ClearTasks();
    for (int i = 0; i < kThrown; ++i) {
        const D3DXVECTOR3 from = ThrowSpot(i, -1.0f), to = ThrowSpot(i, 1.0f);
        auto* shot = new efEffect::CProjectile(kind, from, (from + to) * 0.5f + D3DXVECTOR3(0.0f, 10.0f, 0.0f), to, 1.0f, 1.0);
        ReleaseD3DObjectRef(shot->Model);
        if (!LoadEffectMesh(shot->Model, kBenchMesh, kBenchMesh)) return false;
    }
    UpdateEffects(0.0);
    return true;
}

void FlyFrames(benchmark::State& state, std::int32_t kind)
{
    projectile_device_t device;
    for (auto _ : state) {
        if (!ThrowAll(kind)) {
            state.SkipWithError("the benchmark's mesh could not be loaded");
            return;
        }
        state.SetIterationTime(seconds_taken([&] {
            for (int frame = 0; frame < kFlightFrames; ++frame) {
                device.setup.log->Clear();
                UpdateEffects(kFlightFrame);
                for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) DrawEffectLayer(layer, 0xFFFFFFFFu);
            }
        }));
    }
}

void BM_FlyingArrows(benchmark::State& state) { FlyFrames(state, 1); }
BENCHMARK(BM_FlyingArrows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FlyingKunai(benchmark::State& state) { FlyFrames(state, 3); }
BENCHMARK(BM_FlyingKunai)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainMeshRenders(benchmark::State& state)
{
    projectile_device_t device;
    D3DObject* mesh = nullptr;
    LoadEffectMesh(mesh, kBenchMesh, kBenchMesh);
    if (mesh == nullptr) {
        state.SkipWithError("the benchmark's mesh could not be loaded");
        return;
    }
    std::vector<D3DXMATRIX> places(kThrown);
    for (int i = 0; i < kThrown; ++i) {
        const D3DXVECTOR3 at = ThrowSpot(i, 0.0f);
        D3DXMatrixTranslation(&places[static_cast<std::size_t>(i)], at.x, at.y, at.z);
    }
    for (auto _ : state) {
        for (int frame = 0; frame < kFlightFrames; ++frame) {
            device.setup.log->Clear();
            for (const D3DXMATRIX& place : places) {
                mesh->worldMatrix = place;
                mesh->flags |= kObjectMatrixChanged;
                mesh->Update(0.0);
                mesh->Render();
            }
        }
    }
    ReleaseD3DObjectRef(mesh);
}
BENCHMARK(BM_PlainMeshRenders)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
