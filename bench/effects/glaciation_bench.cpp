// A glaciation's burst: its 25 crystals shatter into flying triangles, and the burst frame with
// the half second after it is updated and drawn on the recording device (BM_GlaciationBurst),
// against the plain way of the same work (BM_PlainBurstFlight): the crystals' meshes broken into
// fragments kept in a plain array, each frame's flight, spin and fade of every fragment worked
// out and its corners projected into one vertex array, drawn in batches of a vertex manager's
// size (a triangle being a quad with two corners alike); and against the triangles of the burst,
// their vertices built once, drawn for as many frames (BM_PlainBurstTriangles), the drawing
// alone. The aim is at most twice the plain flight's frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/timed_by_hand.h"
#include "base/random.h"
#include "effects/classes/glaciation.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/ice_crystals.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "graphics/field/geometry.h"
#include "platform/gfx/windowed_parameters.h"
#include "plain_batches.h"

namespace {

using rothmel::bench::seconds_taken;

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
std::vector<CEffectModel*> GrowCrystals(glaciation_device_t& device)
{
    ClearTasks();
    xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    std::vector<CEffectModel*> crystals;
    for (const D3DXVECTOR3& axis : GlaciationDirections()) {
        ice_crystal_t crystal;
        crystal.duration = 0.5;
        crystal.position = kGlaciationAt;
        crystal.width = 3.0f;
        crystal.length = (1.0f + std::asin(axis.y) / 1.5707964f) * 12.0f;
        crystal.axis = axis;
        crystals.push_back(NewIceCrystal(crystal));
    }
    UpdateEffects(0.0);
    device.setup.log->Clear();
    UpdateEffects(0.5 - kGlaciationFrame / 2.0);
    return crystals;
}

void BM_GlaciationBurst(benchmark::State& state)
{
    glaciation_device_t device;
    for (auto _ : state) {
        GrowCrystals(device);
        state.SetIterationTime(seconds_taken([&] {
            for (int frame = 0; frame < kTimedFrames; ++frame) {
                device.setup.log->Clear();
                UpdateEffects(kGlaciationFrame);
                DrawEffectLayer(kBurstLayer, 0xFFFFFFFFu);
            }
        }));
    }
}
BENCHMARK(BM_GlaciationBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The vertices the burst layer's fragments build as they stand.
std::vector<EffectScreenVertex> ManagedFragmentVertices()
{
    std::vector<EffectScreenVertex> vertices;
    if (const CVertexMgr* manager = VertexMgrFor(kBurstLayer))
        for (const CBillboard* particle : manager->Particles()) {
            const auto* piece = dynamic_cast<const CTriangle*>(particle);
            EffectScreenVertex quad[4];
            if (piece != nullptr && piece->BuildVertices(quad) == 4) vertices.insert(vertices.end(), quad, quad + 4);
        }
    return vertices;
}

// The vertices of the fragments just after the burst.
std::vector<EffectScreenVertex> BurstTriangles(glaciation_device_t& device)
{
    GrowCrystals(device);
    UpdateEffects(kGlaciationFrame);
    std::vector<EffectScreenVertex> vertices = ManagedFragmentVertices();
    ClearTasks();
    return vertices;
}

void BM_PlainBurstTriangles(benchmark::State& state)
{
    glaciation_device_t device;
    const std::vector<EffectScreenVertex> vertices = BurstTriangles(device);
    for (auto _ : state) {
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            device.setup.log->Clear();
            DrawPlainBatches(vertices.data(), vertices.size());
        }
    }
    state.counters["triangles"] = static_cast<double>(vertices.size() / 4);
}
BENCHMARK(BM_PlainBurstTriangles)->Unit(benchmark::kMillisecond)->Iterations(20);

// A crystal as a plain program keeps it for its burst: its mesh in memory, and where the mesh
// and its texture coordinates stand when it breaks.
struct plain_crystal_t {
    mesh_copy_t mesh;
    D3DXMATRIX world;
    D3DXMATRIX uv;
};

// A fragment kept plainly: where it flies from and how fast, its spin about its unit axis, its
// corners about its middle, and its age.
struct plain_fragment_t {
    D3DXVECTOR3 middle;
    D3DXVECTOR3 velocity;
    D3DXVECTOR3 axis;
    float spin;
    D3DXVECTOR3 corners[3];
    float cornerUV[3][2];
    std::uint32_t cornerColors[3];
    double elapsed;
    double lifetime;
};

constexpr float kFragmentSpeed = 13.0f;
constexpr float kFragmentFadeOut = 0.7f;

// The crystals' meshes and transforms as they stand before the burst.
std::vector<plain_crystal_t> PlainCrystals(const std::vector<CEffectModel*>& crystals)
{
    std::vector<plain_crystal_t> plain;
    for (const CEffectModel* crystal : crystals) {
        plain_crystal_t copy{{}, crystal->GetWorldMatrix(), crystal->GetTextureMatrix()};
        if (crystal->Model.buffers == nullptr || !ReadMesh(*crystal->Model.buffers, copy.mesh) || copy.mesh.vertices.empty())
            continue;
        plain.push_back(std::move(copy));
    }
    return plain;
}

// A crystal broken into fragments flying out from its centre, drawing the same random numbers
// in the same order as the game's burst. The scratch arrays keep their memory between bursts.
void BreakPlainCrystal(const plain_crystal_t& crystal, std::vector<plain_fragment_t>& fragments,
                       std::vector<D3DXVECTOR3>& positions, std::vector<D3DXVECTOR2>& uvs)
{
    const std::size_t count = crystal.mesh.vertices.size();
    positions.resize(count);
    uvs.resize(count);
    D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    for (std::size_t n = 0; n < count; ++n) {
        const EffectMeshVertex& v = crystal.mesh.vertices[n];
        const D3DXVECTOR3 at(v.x, v.y, v.z);
        const D3DXVECTOR2 uv(v.u, v.v);
        D3DXVec3TransformCoord(&positions[n], &at, &crystal.world);
        D3DXVec2TransformCoord(&uvs[n], &uv, &crystal.uv);
        centre += positions[n];
    }
    centre = centre / static_cast<float>(count);
    for (std::size_t t = 0; t + 2 < crystal.mesh.indices.size(); t += 3) {
        const std::uint16_t* corner = &crystal.mesh.indices[t];
        if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
        plain_fragment_t f{};
        f.middle = (positions[corner[0]] + positions[corner[1]] + positions[corner[2]]) * 0.33333334f;
        f.lifetime = static_cast<double>(random_float_in_range({0.0f, 1.0f}) * 0.59999996f + 0.7f);
        const D3DXVECTOR3 axis = RandomDirection();
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        f.axis = length > 0.0f ? D3DXVECTOR3(axis.x / length, axis.y / length, axis.z / length) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        for (int c = 0; c < 3; ++c) {
            f.corners[c] = positions[corner[c]] - f.middle;
            f.cornerUV[c][0] = uvs[corner[c]].x;
            f.cornerUV[c][1] = uvs[corner[c]].y;
            f.cornerColors[c] = crystal.mesh.vertices[corner[c]].colour;
        }
        D3DXVECTOR3 outward = f.middle - centre;
        if (D3DXVec3LengthSq(&outward) > 0.0f) D3DXVec3Normalize(&outward, &outward);
        f.velocity = outward * ((random_float_in_range({0.0f, 1.0f}) * 0.59999996f + 0.7f) * kFragmentSpeed);
        f.spin = random_float_in_range({0.0f, 1.0f}) * kTwoPi - 3.1415927f;
        fragments.push_back(f);
    }
}

// A frame of the plain fragments after the advance of their ages: each flown, spun, faded and
// its corners projected into the vertex array (the fourth vertex repeating the third) in one
// pass; a fragment past its lifetime leaves the array. Returns the vertices written.
std::size_t PlainFragmentFrame(std::vector<plain_fragment_t>& fragments, EffectScreenVertex* out, double dt)
{
    const EffectView& view = EffectView::Instance();
    const bool fog = view.Fog.FogEnabled;
    std::size_t written = 0;
    for (std::size_t i = 0; i < fragments.size();) {
        plain_fragment_t& f = fragments[i];
        f.elapsed += dt;
        if (!(f.elapsed < f.lifetime)) {
            f = fragments.back();
            fragments.pop_back();
            continue;
        }
        ++i;
        const float flown = static_cast<float>(std::sqrt(f.elapsed));
        const D3DXVECTOR3 at(f.middle.x + flown * f.velocity.x, f.middle.y + flown * f.velocity.y,
                             f.middle.z + flown * f.velocity.z);
        const float angle = 0.0f + static_cast<float>(f.elapsed) * f.spin;
        const double t = f.elapsed / f.lifetime;
        const double fade = t >= kFragmentFadeOut ? (1.0 - t) / (1.0 - kFragmentFadeOut) : 1.0;
        const std::uint32_t alpha = ChannelValueByte(static_cast<float>(fade));
        const float c = std::cos(angle), s = std::sin(angle);
        const D3DXVECTOR3& a = f.axis;
        D3DXVECTOR4 clip[3];
        bool visible = true;
        for (int n = 0; n < 3 && visible; ++n) {
            const D3DXVECTOR3& p = f.corners[n];
            const float along = (a.x * p.x + a.y * p.y + a.z * p.z) * (1.0f - c);
            const D3DXVECTOR3 turned(p.x * c + (a.y * p.z - a.z * p.y) * s + a.x * along,
                                     p.y * c + (a.z * p.x - a.x * p.z) * s + a.y * along,
                                     p.z * c + (a.x * p.y - a.y * p.x) * s + a.z * along);
            clip[n] = ClipPoint(view, turned.x + at.x, turned.y + at.y, turned.z + at.z);
            visible = clip[n].w > 0.0f;
        }
        if (!visible) continue;
        EffectScreenVertex* v = out + written;
        for (int n = 0; n < 3; ++n) {
            const float rhw = 1.0f / clip[n].w;
            const std::uint32_t colour = (f.cornerColors[n] & 0x00FFFFFFu) | ((f.cornerColors[n] >> 24) * alpha / 255) << 24;
            const EffectScreenVertex vertex{(clip[n].x * rhw + view.OffsetX) * view.HalfWidth,
                                            (view.OffsetY - clip[n].y * rhw) * view.HalfHeight,
                                            clip[n].z * rhw,
                                            rhw,
                                            colour,
                                            fog ? FogFactor(view.Fog, clip[n].w, 0) : 0u,
                                            f.cornerUV[n][0],
                                            f.cornerUV[n][1]};
            v[n] = vertex;
            // Stored twice from the registers: read back from the array, it would wait on the stores.
            if (n == 2) v[3] = vertex;
        }
        written += 4;
    }
    return written;
}

// The plain burst and flight, frame by frame: the crystals break in the first frame, their
// fragments show from the next at age 0 (as the game's, whose vertex manager is made by the
// burst and starts a frame later), and every later frame ages them by a frame first.
struct plain_burst_t {
    std::vector<plain_crystal_t> crystals;
    xorshift128_state_t random{};
    std::vector<plain_fragment_t> fragments;
    std::vector<D3DXVECTOR3> positions;
    std::vector<D3DXVECTOR2> uvs;
    std::vector<EffectScreenVertex> vertices;

    void Start()
    {
        xorshift128State = random;
        fragments.clear();
    }

    std::size_t Frame(int frame)
    {
        if (frame == 0) {
            for (const plain_crystal_t& crystal : crystals) BreakPlainCrystal(crystal, fragments, positions, uvs);
            vertices.resize(4 * fragments.size());
            return 0;
        }
        return PlainFragmentFrame(fragments, vertices.data(), frame == 1 ? 0.0 : kGlaciationFrame);
    }
};

// The plain burst of the crystals as they stand now; null crystals (a failed mesh) are left out.
plain_burst_t PlainBurst(const std::vector<CEffectModel*>& crystals)
{
    std::vector<CEffectModel*> made;
    for (CEffectModel* crystal : crystals)
        if (crystal != nullptr && crystal->Model.buffers != nullptr) made.push_back(crystal);
    return {PlainCrystals(made), xorshift128State, {}, {}, {}, {}};
}

// Whether the plain burst writes, frame by frame, the vertices the game's fragments build.
bool PlainBurstMatchesGame(glaciation_device_t& device)
{
    plain_burst_t plain = PlainBurst(GrowCrystals(device));
    bool same = true;
    for (int frame = 0; frame < kTimedFrames && same; ++frame) {
        UpdateEffects(kGlaciationFrame);
        DrawEffectLayer(kBurstLayer, 0xFFFFFFFFu);
        // The plain burst draws the random numbers the game's has just drawn.
        if (frame == 0) plain.Start();
        const std::size_t written = plain.Frame(frame);
        if (frame == 0) continue;
        const std::vector<EffectScreenVertex> theirs = ManagedFragmentVertices();
        same = written != 0 && written == theirs.size() &&
               std::memcmp(plain.vertices.data(), theirs.data(), written * sizeof(EffectScreenVertex)) == 0;
    }
    ClearTasks();
    return same;
}

void BM_PlainBurstFlight(benchmark::State& state)
{
    glaciation_device_t device;
    if (!PlainBurstMatchesGame(device)) {
        state.SkipWithError("the plain fragments' vertices differ from the game's");
        return;
    }
    plain_burst_t burst = PlainBurst(GrowCrystals(device));
    ClearTasks();
    for (auto _ : state) {
        burst.Start();
        for (int frame = 0; frame < kTimedFrames; ++frame) {
            device.setup.log->Clear();
            const std::size_t written = burst.Frame(frame);
            DrawPlainBatches(burst.vertices.data(), written);
        }
    }
    state.counters["triangles"] = static_cast<double>(burst.fragments.size());
}
BENCHMARK(BM_PlainBurstFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
