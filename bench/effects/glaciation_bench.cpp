// A glaciation's burst: its 25 crystals shatter into flying triangles, and the burst frame with
// the half second after it is updated and drawn on the recording device (BM_GlaciationBurst),
// against the same triangles, their vertices built once at the burst,
// drawn plainly with DrawIndexedPrimitiveUP (as the vertex managers batch them, a triangle
// being a quad with two corners alike) for as many frames (BM_PlainBurstTriangles). The aim is at
// most twice the plain frames: breaking the meshes and flying the fragments should cost little
// beside drawing them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/random.h"
#include "effects/classes/glaciation.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/ice_crystals.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

constexpr double kGlaciationFrame = 1.0 / 60.0;
constexpr int kFramesAfterBurst = 30;
const D3DXVECTOR3 kGlaciationAt(0.0f, -10.0f, 80.0f);

struct glaciation_device_t {
    glaciation_device_t() : setup(rothmel::gfx::UseRecordingBackend())
    {
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        D3D_SetPerspective(1.0471976f, 1280.0f / 720.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 10.0f, 0.0f), kGlaciationAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        EffectView::Capture();
        SetEffectSoundSink([](const std::u16string&, std::int32_t) { return S_OK; });
    }
    ~glaciation_device_t()
    {
        ClearTasks();
        SetEffectSoundSink({});
        D3D_DestroyApplication();
    }
    rothmel::gfx::recording_setup_t setup;
};

constexpr int kTimedFrames = 32;
constexpr std::int32_t kBurstLayer = 5;

// A glaciation's 25 crystals as it makes them (its wind, glows and twinkles left out), grown
// to full size and due to burst in the first timed frame.
void GrowCrystals(glaciation_device_t& device)
{
    ClearTasks();
    xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    for (const D3DXVECTOR3& axis : GlaciationDirections()) {
        ice_crystal_t crystal;
        crystal.duration = 0.5;
        crystal.position = kGlaciationAt;
        crystal.width = 3.0f;
        crystal.length = (1.0f + std::asin(axis.y) / 1.5707964f) * 12.0f;
        crystal.axis = axis;
        NewIceCrystal(crystal);
    }
    UpdateEffects(0.0);
    device.setup.log->Clear();
    UpdateEffects(0.5 - kGlaciationFrame / 2.0);
}

void BM_GlaciationBurst(benchmark::State& state)
{
    glaciation_device_t device;
    for (auto _ : state) {
        state.PauseTiming();
        GrowCrystals(device);
        state.ResumeTiming();
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            device.setup.log->Clear();
            UpdateEffects(kGlaciationFrame);
            DrawEffectLayer(kBurstLayer, 0xFFFFFFFFu);
        }
    }
}
BENCHMARK(BM_GlaciationBurst)->Unit(benchmark::kMillisecond)->Iterations(20);

// The vertices of the fragments just after the burst.
std::vector<EffectScreenVertex> BurstTriangles(glaciation_device_t& device)
{
    GrowCrystals(device);
    UpdateEffects(kGlaciationFrame);
    std::vector<EffectScreenVertex> vertices;
    if (const CVertexMgr* manager = VertexMgrFor(kBurstLayer))
        for (const CBillboard* particle : manager->Particles()) {
            const auto* piece = dynamic_cast<const CTriangle*>(particle);
            EffectScreenVertex quad[4];
            if (piece != nullptr && piece->BuildVertices(quad) == 4) vertices.insert(vertices.end(), quad, quad + 4);
        }
    ClearTasks();
    return vertices;
}

void BM_PlainBurstTriangles(benchmark::State& state)
{
    glaciation_device_t device;
    const std::vector<EffectScreenVertex> vertices = BurstTriangles(device);
    IDirect3DDevice9* d = D3D_Device();
    for (auto _ : state) {
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            device.setup.log->Clear();
            d->SetFVF(kEffectScreenFvf);
            for (std::size_t at = 0; at < vertices.size(); at += kBatchVertexLimit) {
                const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(kBatchVertexLimit, vertices.size() - at));
                d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, count / 2, QuadIndexList(), D3DFMT_INDEX16,
                                          &vertices[at], sizeof(EffectScreenVertex));
            }
        }
    }
    state.counters["triangles"] = static_cast<double>(vertices.size() / 4);
}
BENCHMARK(BM_PlainBurstTriangles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
