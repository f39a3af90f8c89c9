// A frame of 10,000 billboard particles, updated by their vertex manager and drawn in its
// batches, against the same quads drawn plainly with DrawIndexedPrimitiveUP from vertices built
// once; both on the recording device, so that the difference is the particle code's own work
// (channels, projection, vertex writing, batching). The aim is at most twice the plain frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

constexpr int kParticles = 10000;
constexpr std::int32_t kRenderType = 9;

struct device_t {
    device_t() : setup(rothmel::gfx::UseRecordingBackend())
    {
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        D3D_SetPerspective(1.0471976f, 1280.0f / 720.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        EffectView::Capture();
    }
    ~device_t() { D3D_DestroyApplication(); }
    rothmel::gfx::recording_setup_t setup;
};

D3DXVECTOR3 Spot(int i) { return {static_cast<float>(i % 100) - 50.0f, static_cast<float>(i / 100) - 50.0f, 80.0f}; }

void BM_ParticleFrame(benchmark::State& state)
{
    device_t device;
    for (int i = 0; i < kParticles; ++i) {
        auto* p = new CBillboard(PrimitiveDesc(Spot(i), D3DXVECTOR2(0.4f, 0.4f), 0x80FFC060u), 1.0e9, kRenderType);
        p->SetChannel(kChannelPosition, AnimDrift3, EaseLinear, {0.0f, 0.1f, 0.0f});
        p->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.1f}, {0.9f});
        RegisterPrimitive(p);
    }
    UpdateEffects(0.0);
    for (auto _ : state) {
        device.setup.log->Clear();
        UpdateEffects(1.0 / 60.0);
        DrawEffectLayer(kRenderType, 0xFFFFFFFFu);
    }
    ClearTasks();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_PlainQuads(benchmark::State& state)
{
    device_t device;
    std::vector<EffectScreenVertex> vertices;
    for (int i = 0; i < kParticles; ++i) {
        CBillboard p(PrimitiveDesc(Spot(i), D3DXVECTOR2(0.4f, 0.4f), 0x80FFC060u), 1.0, kRenderType);
        EffectScreenVertex quad[4];
        p.BuildVertices(quad);
        vertices.insert(vertices.end(), quad, quad + 4);
    }
    IDirect3DDevice9* d = D3D_Device();
    for (auto _ : state) {
        device.setup.log->Clear();
        d->SetFVF(kEffectScreenFvf);
        for (std::size_t at = 0; at < vertices.size(); at += kBatchVertexLimit) {
            const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(kBatchVertexLimit, vertices.size() - at));
            d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, count / 2, QuadIndexList(), D3DFMT_INDEX16,
                                      &vertices[at], sizeof(EffectScreenVertex));
        }
    }
}
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
