// Every element effect class and spawner started in one frame, then three seconds of 1/60 s
// frames updated and drawn on the recording device. The counter "ns_per_particle_frame" is the
// cost of a frame divided by the live particles of that frame, to compare with the same figure
// of BM_ParticleFrame: the aim is at most 1.3 times it (the effects' timelines cost little beside
// their particles).
#include <benchmark/benchmark.h>

#include <chrono>

#include "effects/classes/black_hole.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/explode.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/ground_flame.h"
#include "effects/classes/ice_needle.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/smoke.h"
#include "effects/classes/status.h"
#include "effects/classes/thunder.h"
#include "effects/classes/upper.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/arrow_trail.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/hit_spawners.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

// Lies 80 units ahead of the eye, between the near plane at 1 and the far plane at 2000, and is
// the camera's target too, so effects started here stand mid-screen.
const D3DXVECTOR3 kBenchAt(0.0f, 0.0f, 80.0f);

// The recording backend is chosen in the initialiser list, so it is in place before the
// constructor body creates the application. The destructor clears no effects: whoever starts them
// must call ClearTasks before this object goes, as BM_ElementEffects does after each pass.
struct element_device_t {
    element_device_t() : setup(rothmel::gfx::UseRecordingBackend())
    {
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
        D3D_SetPerspective(1.0471976f, 1280.0f / 720.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 10.0f, 0.0f), kBenchAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        // Comes after the perspective and look-at calls, so that the view holds this camera.
        EffectView::Capture();
        SetEffectSoundSink([](const std::u16string&, std::int32_t) { return S_OK; });
    }
    ~element_device_t()
    {
        SetEffectSoundSink({});
        D3D_DestroyApplication();
    }
    rothmel::gfx::recording_setup_t setup;
};

// Unregistered shots and rows, kept after their end and deleted at the end of the run.
std::vector<CEffect*> Own(std::initializer_list<CEffect*> tasks)
{
    // The flag is set before registration, so no update can finish a task without it and leave the
    // caller's pointer dangling. Every pointer is dereferenced, so none may be null.
    for (CEffect* task : tasks) {
        task->Flags |= kTaskKeepAfterFinish;
        task->RegisterTask(kRegisterSlot);
    }
    return tasks;
}

// Only the nine effects in the final list come back to the caller. The pointers of the other new
// expressions are dropped, so those effects can be ended only through the effect system.
std::vector<CEffect*> StartEverything()
{
    EffectRequest request;
    request.position = kBenchAt;
    request.angle = 1.0f;
    request.scale = 2.0f;
    request.param1 = 4.0f;
    request.param2 = 10.0f;
    SpawnBurstShineImpact(kBenchAt, 3.0f);
    SpawnScatterRingImpact(kBenchAt, 3.0f);
    SpawnTripleSlash(kBenchAt, 3.0f, 0.5f);
    SpawnCrossFlash(kBenchAt, 3.0f);
    SpawnBloodSprayCore(kBenchAt, 3.0f);
    SpawnBallRain(kBenchAt, 3.0f, 0xC8FFFFFFu, 5, 0.0);
    SpawnRedAuraRing(kBenchAt, 3.0f, 1.0f);
    new efEffect::CSmoke(kBenchAt, 6.0f, 0x78F0F0F0u, nullptr, 0.012, 1.0f, 0.0f);
    new efEffect::CSmokeBall(kBenchAt, 1.5);
    new efEffect::CConcentrate(kBenchAt, 0x786464C8u, 5, 0.15, 0.005, 8.0f, 0.2f);
    SpawnExplosion(kBenchAt, 0xC8C85032u, 6.0f);
    SpawnUpperWaves(kBenchAt, 4.0f);
    SpawnStatusEffect(kBenchAt, 0xA032C832u, 1.0f, 3.0f, 0x7832C832u, 5);
    new efEffect::CMagicSquare(kBenchAt, 0x506464C8u, 1.0f, 1.0, 4.0f);
    new efEffect::CSkill(kBenchAt, 0xC8C85032u, 1.0, 3.0f, 12.0f);
    new efEffect::CTornado(kBenchAt, 10.8f, 36.0f);
    new efEffect::CMoveTornado(kBenchAt, 5.0, 0.0, 0.0f, 4.5f);
    NewWindSonicBurst(kBenchAt, 3.0f);
    new efEffect::CThunder(kBenchAt, 40.0f, 0.9f, 0.95f);
    new efEffect::CThunderVolt(kBenchAt, 0, 0.2, 0.0, 3.0f);
    SpawnFireBreath(kBenchAt, kBenchAt + D3DXVECTOR3(30.0f, 0.0f, 0.0f), 2.0f, 1, 0.6);
    SpawnBlizzardStorm(kBenchAt, 1.0f);
    SpawnFrostVortex(kBenchAt, 2.0f);
    SpawnRailgun(request);
    new efEffect::CBlackHole(kBenchAt, 0.0, 6.0f, 2.0);
    SpawnElementSphere(kBenchAt, 2, 6.0f);
    SpawnElementHalo(kBenchAt, 3, 6.0f);
    for (int i = 0; i < 3; ++i) SpawnArrowTrail(kBenchAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 1.0f, 2.0f, {0.5f, 0.7f, 1.0f, 1.0f});
    SpawnArrowTrailCore(kBenchAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 2.0f, {0.5f, 0.7f, 1.0f, 1.0f});
    new efEffect::CFireStorm(kBenchAt, false, 1.0f);
    // A copy, so the requests in the list below keep param1 at 4 and param2 at 10; angle and scale
    // carry over. The burst starts at (0, 9, 80).
    EffectRequest burst = request;
    burst.position = kBenchAt + D3DXVECTOR3(0.0f, 9.0f, 0.0f);
    burst.param1 = 0.25f;
    burst.param2 = 0.0f;
    // A braced list is evaluated left to right, so these effects are created in the same order on
    // every pass.
    return Own({LaunchFireBurst(burst, 0xC8C85032u), NewIceSpecial(request), NewBlizzard(request),
                SpawnLightningVolt(request, false), new efEffect::CGroundFlame(request, 0xC8C85032u, true), NewIceNeedle(request),
                LaunchFireShoot(request, 0xC86464C8u, true, true),
                new efEffect::CFireBall(kBenchAt + D3DXVECTOR3(0.0f, 20.0f, 0.0f), 0xC8C85032u, -1.0f, 0.0, 1.0f, 2.0f),
                new efEffect::CRotateFireBall(kBenchAt, 0.25f, 0.0, 2.0f)});
}

// Sums over all render types; a type without a vertex manager adds nothing.
std::size_t LiveParticleCount()
{
    std::size_t live = 0;
    for (std::int32_t type = 0; type < kRenderTypeCount; ++type)
        if (const CVertexMgr* manager = VertexMgrFor(type)) live += manager->LiveCount();
    return live;
}

void BM_ElementEffects(benchmark::State& state)
{
    element_device_t device;
    double particleFrames = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::vector<CEffect*> owned = StartEverything();
        // The first update runs with a zero step and before the clock starts, so its work stays
        // out of the counter and no effect ages.
        UpdateEffects(0.0);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 180; ++frame) {
            // Emptied each frame so that the log does not grow over the 180 frames; the clearing
            // is part of the timed span.
            device.setup.log->Clear();
            UpdateEffects(1.0 / 60.0);
            for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) DrawEffectLayer(layer, 0xFFFFFFFFu);
            particleFrames += static_cast<double>(LiveParticleCount());
        }
        // Covers the frame loop alone. The benchmark's own time per iteration also includes
        // starting and deleting the effects, so the two figures do not convert into each other.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Kept tasks are deleted by hand; ClearTasks then drops the rest, so the next pass does
        // not add to leftovers.
        for (CEffect* task : owned) delete task;
        ClearTasks();
    }
    // Total time over total particles, so crowded frames weigh more: 0.09 s over 900,000 particle
    // frames gives 100 ns. Zero is reported if nothing was ever live.
    state.counters["ns_per_particle_frame"] = particleFrames > 0.0 ? seconds * 1e9 / particleFrames : 0.0;
    // The 180 must equal the frame loop's bound. Five passes make 900 frames, so 900,000 particle
    // frames mean 1,000 live on average.
    state.counters["live_particles"] = particleFrames / (180.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ElementEffects)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
