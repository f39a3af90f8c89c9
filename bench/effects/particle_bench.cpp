// A frame of 10,000 billboard particles, updated by their vertex manager and drawn in its
// batches (BM_ParticleFrame), against the plain way of the same work (BM_PlainParticles): the
// same particles in a plain array, their position drift and alpha envelope worked out and their
// vertices projected and written into one array each frame, drawn in batches of the manager's
// size; and against the same quads drawn from vertices built once (BM_PlainQuads), the drawing
// alone. All on the recording device. The aim is at most twice the plain particles' frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"
#include "plain_batches.h"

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

const PrimitiveDesc kParticleLook(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(0.4f, 0.4f), 0x80FFC060u);
constexpr double kParticleLifetime = 1.0e9;
const D3DXVECTOR3 kParticleDrift(0.0f, 0.1f, 0.0f);
constexpr float kFadeIn = 0.1f;
constexpr float kFadeOut = 0.9f;
constexpr double kParticleFrame = 1.0 / 60.0;

// The particles the manager runs: a billboard at each spot drifting up, fading in and out.
void RegisterManagedParticles(int count)
{
    for (int i = 0; i < count; ++i) {
        PrimitiveDesc desc = kParticleLook;
        desc.position = Spot(i);
        auto* p = new CBillboard(desc, kParticleLifetime, kRenderType);
        p->SetChannel(kChannelPosition, AnimDrift3, EaseLinear, {kParticleDrift.x, kParticleDrift.y, kParticleDrift.z});
        p->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {kFadeIn}, {kFadeOut});
        RegisterPrimitive(p);
    }
}

// The same particle kept plainly: what it starts from, where it drifts, when it fades, and
// what a frame works out of them.
struct plain_particle_t {
    D3DXVECTOR3 start;
    D3DXVECTOR3 drift;
    float halfWidth, halfHeight;
    float startAlpha;
    float fadeIn, fadeOut;
    std::uint32_t colour;
    float uv[4];
    double elapsed, lifetime;
};

std::vector<plain_particle_t> PlainParticles(int count)
{
    std::vector<plain_particle_t> particles;
    particles.reserve(static_cast<std::size_t>(count));
    const PrimitiveDesc& look = kParticleLook;
    for (int i = 0; i < count; ++i)
        particles.push_back({Spot(i), kParticleDrift, look.width, look.height, static_cast<float>(look.colour >> 24) / 255.0f,
                             kFadeIn, kFadeOut, look.colour, {look.uv[0], look.uv[1], look.uv[2], look.uv[3]}, 0.0,
                             kParticleLifetime});
    return particles;
}

// A frame of the plain particles: each advanced, drifted, faded, projected and written as a
// quad into the vertex array in one pass; a particle past its lifetime leaves the array.
// Returns the vertices written.
std::size_t PlainParticleFrame(std::vector<plain_particle_t>& particles, EffectScreenVertex* out, double dt)
{
    const EffectView& view = EffectView::Instance();
    const bool fog = view.Fog.FogEnabled;
    std::size_t written = 0;
    for (std::size_t i = 0; i < particles.size();) {
        plain_particle_t& p = particles[i];
        p.elapsed += dt;
        if (!(p.elapsed < p.lifetime)) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        ++i;
        const float k = static_cast<float>(p.elapsed);
        const D3DXVECTOR3 at(p.start.x + k * p.drift.x, p.start.y + k * p.drift.y, p.start.z + k * p.drift.z);
        const double t = p.elapsed / p.lifetime;
        double fade = 1.0;
        if (t < p.fadeIn)
            fade = t / p.fadeIn;
        else if (t >= p.fadeOut)
            fade = (1.0 - t) / (1.0 - p.fadeOut);
        p.colour = (p.colour & 0x00FFFFFFu) | ChannelValueByte(p.startAlpha * static_cast<float>(fade)) << 24;
        const D3DXVECTOR4 clip = ClipPoint(view, at.x, at.y, at.z);
        if (!(clip.w > 0.0f)) continue;
        const float rhw = 1.0f / clip.w;
        const float x = (clip.x * rhw + view.OffsetX) * view.HalfWidth;
        const float y = (view.OffsetY - clip.y * rhw) * view.HalfHeight;
        const float z = clip.z * rhw;
        const std::uint32_t specular = fog ? FogFactor(view.Fog, clip.w, 0) : 0u;
        const float hw = view.PixelScale * p.halfWidth * rhw;
        const float hh = view.PixelScale * p.halfHeight * rhw;
        EffectScreenVertex* v = out + written;
        v[0] = {x - hw, y - hh, z, rhw, p.colour, specular, p.uv[0], p.uv[1]};
        v[1] = {x + hw, y - hh, z, rhw, p.colour, specular, p.uv[2], p.uv[1]};
        v[2] = {x - hw, y + hh, z, rhw, p.colour, specular, p.uv[0], p.uv[3]};
        v[3] = {x + hw, y + hh, z, rhw, p.colour, specular, p.uv[2], p.uv[3]};
        written += 4;
    }
    return written;
}

// Whether a few frames of the plain particles write to the bit the vertices the manager's
// particles build after the same frames.
bool PlainParticlesMatchManager()
{
    constexpr int kChecked = 300;
    RegisterManagedParticles(kChecked);
    std::vector<plain_particle_t> plain = PlainParticles(kChecked);
    std::vector<EffectScreenVertex> ours(4 * kChecked);
    UpdateEffects(0.0);
    bool same = true;
    for (int frame = 0; frame < 3 && same; ++frame) {
        UpdateEffects(kParticleFrame);
        const std::size_t written = PlainParticleFrame(plain, ours.data(), kParticleFrame);
        std::vector<EffectScreenVertex> theirs;
        for (const CBillboard* p : VertexMgrFor(kRenderType)->Particles()) {
            EffectScreenVertex quad[4];
            if (p != nullptr && p->BuildVertices(quad) == 4) theirs.insert(theirs.end(), quad, quad + 4);
        }
        same = written == theirs.size() && std::memcmp(ours.data(), theirs.data(), written * sizeof(EffectScreenVertex)) == 0;
    }
    ClearTasks();
    return same;
}

void BM_ParticleFrame(benchmark::State& state)
{
    device_t device;
    RegisterManagedParticles(kParticles);
    UpdateEffects(0.0);
    for (auto _ : state) {
        device.setup.log->Clear();
        UpdateEffects(kParticleFrame);
        DrawEffectLayer(kRenderType, 0xFFFFFFFFu);
    }
    ClearTasks();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_PlainParticles(benchmark::State& state)
{
    device_t device;
    if (!PlainParticlesMatchManager()) {
        state.SkipWithError("the plain particles' vertices differ from the manager's");
        return;
    }
    std::vector<plain_particle_t> particles = PlainParticles(kParticles);
    std::vector<EffectScreenVertex> vertices(4 * particles.size());
    for (auto _ : state) {
        device.setup.log->Clear();
        const std::size_t written = PlainParticleFrame(particles, vertices.data(), kParticleFrame);
        DrawPlainBatches(vertices.data(), written);
    }
}
BENCHMARK(BM_PlainParticles)->Unit(benchmark::kMillisecond)->Iterations(60);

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
    for (auto _ : state) {
        device.setup.log->Clear();
        DrawPlainBatches(vertices.data(), vertices.size());
    }
}
BENCHMARK(BM_PlainQuads)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
