/*
 * Runs the scene view's particles on a logging device and checks spawn rates, slot reuse, draw
 * batches, camera motion and the Lua functions that control them. The settings live in one global
 * scene info and one global camera. SceneExec starts the single view from them, UpdateEffects
 * advances it, DrawEffectLayer puts its quads in the draw log and SceneRelease ends it. Tests that
 * run the view therefore make their settings first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <tolua++.h>

#include "effect_device_support.h"
#include "effects/framework/scene_particles.h"
#include "base/random.h"
#include "effects/scene_view_api.h"

namespace rothmel::test {
namespace {

// The state guarded here is global: the random generator, the scene info, the camera and the one
// view. Without the resets a test would inherit what the test before it had set.
class scene_particles_test : public effect_device_test {
protected:
    void SetUp() override
    {
        effect_device_test::SetUp();
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
        GetSceneInfo() = SceneInfo{};
        GetSceneCamera() = SceneCamera{};
    }
    void TearDown() override
    {
        // The view is released before the base class takes down the device environment it was
        // running in.
        SceneRelease();
        effect_device_test::TearDown();
    }

    // Fireflies just ahead of the scene camera, so that every one is drawn.
    static void CloseFireflies(double density)
    {
        // The info comes before the area because setting the info also writes the area's heights,
        // as the script test on settings shows; in the other order the small area would be lost.
        SetSceneInfo(kSceneFireflies, 1.0f, 0.1f, density, nullptr);
        SetSceneArea(0.5f, 0.5f, -0.5f);
    }
};

TEST_F(scene_particles_test, fireflies_of_density_1_spawn_ten_a_second)
{
    CloseFireflies(1.0);
    ASSERT_TRUE(SceneExec(false));
    CSceneMgr* view = CSceneMgr::Instance();
    UpdateEffects(0.0);
    // 66 / 64 = 1.03 s lies between the tenth spawn at 1.0 s and an eleventh at 1.1 s, so rounding
    // cannot tip the count. The step 1/64 is exact in binary.
    for (int frame = 0; frame < 66; ++frame) UpdateEffects(1.0 / 64.0);  // 1.03 s
    EXPECT_EQ(view->Particles.size(), 10u);
}

TEST_F(scene_particles_test, three_hundred_particles_draw_in_batches_of_256_and_44_quads)
{
    CloseFireflies(1.0);
    SceneExec(false);
    CSceneMgr* view = CSceneMgr::Instance();
    // Spawning by hand avoids the 30 s that 300 fireflies would take at ten a second. The update
    // of 0.0 that follows adds none, so the number drawn stays exact.
    for (int i = 0; i < 300; ++i) ASSERT_NE(view->SpawnParticle(), nullptr);
    UpdateEffects(0.0);
    log().Clear();
    ::DrawEffectLayer(5, kAllBits);
    ASSERT_EQ(log().draws.size(), 2u);
    // A quad has four vertices: 256 x 4 = 1024 in the full batch and 44 x 4 = 176 in the rest.
    EXPECT_EQ(log().draws[0].call.numVertices, 1024u);
    EXPECT_EQ(log().draws[1].call.numVertices, 176u);
}

TEST_F(scene_particles_test, spawn_counts_follow_kind_density_and_frame_time)
{
    // 67 frames of 1/64 s (1.047 s); the particles live longer than that, so none is reused.
    struct row_t {
        std::int32_t kind;
        double density;
        std::size_t spawned;
    };
    // Fractions of a particle are not spawned: 200 x 1.047 = 209.4 gives 209, and 10 x 1.047 =
    // 10.5 gives 10. In the last row the density asks for far more than the limit allows, so the
    // count is 67 frames x 10 = 670.
    const row_t rows[] = {
        {kSceneFireflies, 1.0, 10},       // ten a second
        {kSceneBlueStreaks, 1.0, 209},    // two hundred a second
        {kSceneWhiteFlakes, 0.0, 0},      // no density, no flakes
        {kSceneWhiteFlakes, -3.0, 0},     // a negative density counts as none
        {kSceneNone, 1.0, 0},
        {kSceneGreenStreaks, 1000.0, 670},  // at most ten a frame
    };
    for (const row_t& row : rows) {
        // Releasing the view drops the particles of the row before, which would otherwise be part
        // of this row's count.
        SceneRelease();
        SetSceneInfo(row.kind, 0.5f, 1.0f, row.density, nullptr);
        SceneExec(false);
        UpdateEffects(0.0);
        for (int frame = 0; frame < 67; ++frame) UpdateEffects(1.0 / 64.0);
        EXPECT_EQ(CSceneMgr::Instance()->Particles.size(), row.spawned) << row.kind << " " << row.density;
    }
}

TEST_F(scene_particles_test, spawns_refill_the_lowest_dead_slots_before_growing)
{
    CloseFireflies(0.0);  // no spawns of its own: only those made here
    SceneExec(false);
    CSceneMgr* view = CSceneMgr::Instance();
    for (int i = 0; i < 4; ++i) ASSERT_NE(view->SpawnParticle(), nullptr);
    UpdateEffects(0.0);
    // A lifetime of 0 makes the next update with real time end these two particles. The higher
    // index is set first, so a refill in order of death would not be mistaken for one in order of
    // slot.
    view->Particles[3]->Lifetime = view->Particles[1]->Lifetime = 0.0;
    UpdateEffects(1.0 / 60.0);
    // Dead particles keep their slots, so LiveCount can be lower than the vector's size. The first
    // two spawns take slots 1 and 3, and only the third, with no dead slot left, grows the vector
    // from 4 to 5.
    ASSERT_EQ(view->LiveCount(), 2u);
    const CBillboard* first = view->SpawnParticle();
    const CBillboard* second = view->SpawnParticle();
    const CBillboard* third = view->SpawnParticle();
    ASSERT_EQ(view->Particles.size(), 5u);
    EXPECT_EQ(view->Particles[1].get(), first);
    EXPECT_EQ(view->Particles[3].get(), second);
    EXPECT_EQ(view->Particles[4].get(), third);
    EXPECT_EQ(view->LiveCount(), 5u);
}

TEST_F(scene_particles_test, a_full_view_spawns_again_once_a_particle_dies)
{
    CloseFireflies(0.0);
    SceneExec(false);
    CSceneMgr* view = CSceneMgr::Instance();
    for (std::size_t i = 0; i < kMaxSceneParticles; ++i) ASSERT_NE(view->SpawnParticle(), nullptr);
    // At the limit SpawnParticle returns null instead of growing or replacing a live particle, so
    // callers have to check the result.
    EXPECT_EQ(view->SpawnParticle(), nullptr);
    UpdateEffects(0.0);
    view->Particles[100]->Lifetime = 0.0;
    UpdateEffects(1.0 / 60.0);
    const CBillboard* made = view->SpawnParticle();
    ASSERT_NE(made, nullptr);
    // The new particle takes over slot 100 and the vector keeps its size, so the view is full
    // again and the next spawn fails.
    EXPECT_EQ(view->Particles[100].get(), made);
    EXPECT_EQ(view->Particles.size(), kMaxSceneParticles);
    EXPECT_EQ(view->SpawnParticle(), nullptr);
}

TEST_F(scene_particles_test, a_frame_of_no_time_moves_nothing)
{
    CloseFireflies(1.0);
    // The call with duration 0 sets the starting angles; the second call then gives the camera a 2
    // s turn that time could advance.
    SetSceneCamera(0.0, 0.0f, 0.0f, 0.0f);
    SetSceneCamera(2.0, 1.0f, 0.0f, 0.0f);
    SceneExec(true);
    // Both values are read after the prewarm, which has already spawned particles and run the
    // camera.
    const std::size_t before = CSceneMgr::Instance()->Particles.size();
    const double cameraBefore = GetSceneCamera().elapsed;
    UpdateEffects(0.0);
    UpdateEffects(0.0);
    EXPECT_EQ(CSceneMgr::Instance()->Particles.size(), before);
    EXPECT_EQ(GetSceneCamera().elapsed, cameraBefore);
}

TEST_F(scene_particles_test, prewarm_fills_the_view_and_the_camera_stops_at_its_duration)
{
    SetSceneInfo(kSceneFireflies, 0.2f, 1.0f, 1.0, "*");  // slow: none ends within the prewarm
    SetSceneCamera(1.0, 1.0f, 0.0f, 0.0f);
    SceneExec(true);
    // 50 fireflies at ten a second are five seconds of prewarm. The camera's turn lasts only 1 s
    // of that, and its clock has to stop at exactly 1.0 instead of running on.
    EXPECT_NEAR(static_cast<double>(CSceneMgr::Instance()->Particles.size()), 50.0, 1.0);
    EXPECT_EQ(GetSceneCamera().elapsed, 1.0);
}

TEST_F(scene_particles_test, wild_settings_keep_particles_bounded_and_vertices_finite)
{
    // NaN, infinity and huge values reach the spawn count, the speed and the positions. The
    // particle limit has to hold all the same, and a vertex that gets drawn must have finite
    // coordinates.
    SetSceneInfo(kSceneWhiteFlakes, 1e30f, NAN, 1e300, nullptr);
    SetSceneArea(INFINITY, -1e30f, 1e30f);
    SceneExec(true);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 60; ++frame) UpdateEffects(1.0 / 60.0);
    CSceneMgr* view = CSceneMgr::Instance();
    EXPECT_LE(view->Particles.size(), kMaxSceneParticles);
    log().Clear();
    ::DrawEffectLayer(5, kAllBits);
    for (const auto& draw : log().draws) {
        for (const EffectScreenVertex& v : Vertices<EffectScreenVertex>(draw)) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.rhw));
        }
    }
}

// Adds a Lua state with the scene functions registered as globals. The base fixture is set up
// first and torn down last, so the scene state outlasts the scripts that use it.
class scene_view_script_test : public scene_particles_test {
protected:
    void SetUp() override
    {
        scene_particles_test::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        tolua_open(L);
        // The registration is given the globals table on top of the stack; the pop afterwards
        // leaves the stack as it was.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        RegisterSceneViewFunctions(L);
        lua_pop(L, 1);
    }
    void TearDown() override
    {
        lua_close(L);
        scene_particles_test::TearDown();
    }
    // On failure the message is the error text that Lua left on top of the stack. A failed ASSERT
    // in this helper leaves only the helper, so the calling test goes on.
    void Run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }

    lua_State* L = nullptr;
};

TEST_F(scene_view_script_test, settings_take_the_kinds_area_and_picture)
{
    // Kind 1 has its own picture and a start height of 20, while the other kinds here start at 50
    // and default to ball_02. A picture name beginning with a star also gives the default, and a
    // plain name such as smoke is taken as it is.
    const struct {
        const char* call;
        const char* texture;
        float startHeight;
    } rows[] = {
        {"_SceneSetInfo(1, 2, 1, 1)", "firefly", 20.0f},
        {"_SceneSetInfo(0, 2, 1, 1, '')", "ball_02", 50.0f},
        {"_SceneSetInfo(3, 2, 1, 1, '*snow')", "ball_02", 50.0f},
        {"_SceneSetInfo(2, 2, 1, 1, 'smoke')", "smoke", 50.0f},
    };
    for (const auto& row : rows) {
        Run(row.call);
        EXPECT_EQ(GetSceneInfo().texture, row.texture) << row.call;
        EXPECT_EQ(GetSceneInfo().area[1], row.startHeight) << row.call;
        EXPECT_EQ(GetSceneInfo().area[3], -row.startHeight) << row.call;
    }
    Run("_SceneSetArea(10, 4, -6)");
    // The first argument fills elements 0 and 2, the other two the start and end heights. The end
    // height is independent here, no longer the negated start height that the info sets.
    const float area[4] = {10.0f, 4.0f, 10.0f, -6.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetSceneInfo().area[i], area[i]);
}

TEST_F(scene_view_script_test, the_camera_turns_from_its_previous_target_in_degrees)
{
    // The first call, of no duration, makes 90 degrees the current target. The second turn starts
    // from there, so start is pi / 2 and target is pi, both stored in radians.
    Run("_SceneSetCamera(0, 90, 0, 0)");
    Run("_SceneSetCamera(2, 180, 10, 0)");
    const SceneCamera& camera = GetSceneCamera();
    EXPECT_NEAR(camera.start[0], 1.5707963f, 1e-6);
    EXPECT_NEAR(camera.target[0], 3.1415927f, 1e-6);
    EXPECT_NEAR(camera.target[1], 0.17453292f, 1e-7);
    EXPECT_EQ(camera.duration, 2.0);
    Run("_SceneSetFov(0)");
    EXPECT_EQ(camera.fov, 0.0f);
}

TEST_F(scene_view_script_test, the_view_runs_between_exec_and_release)
{
    Run("assert(not _SceneIsActive()) _SceneSetInfo(1, 1, 1, 1) _SceneExec(true)");
    Run("assert(_SceneIsActive() and _SceneIsVisible()) _SceneSetVisible(false) assert(not _SceneIsVisible())");
    Run("_SceneRelease() assert(not _SceneIsActive())");
    EXPECT_EQ(CSceneMgr::Instance(), nullptr);
    // An argument of the wrong type has to raise a Lua error. Run would report that as a failure,
    // so the string is executed directly.
    EXPECT_NE(luaL_dostring(L, "_SceneSetInfo('x')"), 0);
}

}  // namespace
}  // namespace rothmel::test
