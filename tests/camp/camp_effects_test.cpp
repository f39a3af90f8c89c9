// The camp's effects: the node's time and its wait on live tasks, the clearing of every task when
// the scene ends, and the effect camera's place and its install around a drawing.
#include "camp/camp_effects.h"

#include <cmath>

#include "app/main_window.h"
#include "effects/framework/effect_task.h"
#include "framework/recording_device.h"
#include "tests/camp/camp_fixture.h"

namespace rothmel::test {
namespace {

// A task that lives until it is told to end.
class lasting_task_t final : public CEffect {
public:
    // The base constructor enters the task in the table, so creating one with new is enough to
    // make it live. It leaves when Update returns false, when the tasks are cleared or when it is
    // deleted.
    lasting_task_t() : CEffect(0, kAllBits, 1, 0.0, kRegisterSlot) {}
    bool Update(double) override { return !ended; }
    bool ended = false;
};

// With no live task every slot is free, so the two sizes match; any difference means a task is
// registered.
bool task_alive() { return ::TaskTable().size() != ::FreeTaskSlots().size(); }

class CampEffects : public camp_fixture {
protected:
    // The task table outlives a single test, and a leftover task would keep an effects node
    // waiting.
    CampEffects() { ::ClearTasks(); }
    // Runs before the base destructor deletes the camp's process body, so tasks left by a test are
    // gone by then.
    ~CampEffects() override { ::ClearTasks(); }

    // Opens the camp on first use, so a test can create its tasks beforehand. The pointer is not
    // reset when a test deletes the process body, so this must not be called after that.
    camp::system_t& scene()
    {
        if (system_ == nullptr) system_ = open(std::make_shared<camp::storage_t>());
        return *system_;
    }
    // Advances the newest effects node by the seconds; false once it has removed itself.
    static bool advance_effects(double seconds)
    {
        // The local shared pointer keeps the node alive when it removes itself during advance, so
        // its owner can still be read afterwards.
        const std::shared_ptr<camp::effects_t> effects = camp::current_effects().lock();
        if (!effects) return false;
        core::frame_t frame;
        frame.running = true;
        frame.delta = seconds;
        effects->advance(frame);
        return effects->owner != nullptr;
    }

    camp::system_t* system_ = nullptr;
};

TEST_F(CampEffects, TheLargerRemainingTimeWinsAndTheNodeEndsTwoSecondsAfterTheFirstRequest)
{
    camp::request_effects(scene(), 2.0);
    EXPECT_TRUE(scene().effects_used);
    ASSERT_TRUE(advance_effects(0.5));
    // Held weakly, so that the test itself does not keep the node alive.
    const std::weak_ptr<camp::effects_t> first = camp::current_effects();
    // After 0.5 s there are 1.5 s left, and the smaller 1.0 must not replace them. Had it done so,
    // the node would end at 1.5 s and the next advance would already fail.
    camp::request_effects(scene(), 1.0);
    EXPECT_EQ(camp::current_effects().lock(), first.lock()) << "a request only extends a live node";
    ASSERT_TRUE(advance_effects(1.0));
    EXPECT_TRUE(advance_effects(0.25)) << "1.75 s after the first request";
    EXPECT_FALSE(advance_effects(0.25)) << "2 s after the first request, with no task alive";
}

TEST_F(CampEffects, ALiveTaskKeepsTheNodeInStepsOfOneSecond)
{
    auto* task = new lasting_task_t;
    camp::request_effects(scene(), 0.5);
    ASSERT_TRUE(advance_effects(0.5));
    ASSERT_TRUE(advance_effects(0.0)) << "the time is up but a task lives";
    // Instead of ending, the node gives itself another full second while a task lives.
    EXPECT_DOUBLE_EQ(camp::current_effects().lock()->remaining, 1.0);
    task->ended = true;
    // The task leaves the table halfway through that second, but the node stays until the second
    // has run out.
    ASSERT_TRUE(advance_effects(0.5)) << "the update ends the task";
    EXPECT_FALSE(task_alive());
    EXPECT_FALSE(advance_effects(0.5)) << "the second of waiting is over and no task lives";
    EXPECT_TRUE(camp::current_effects().expired());
    camp::request_effects(scene(), 1.0);
    EXPECT_FALSE(camp::current_effects().expired()) << "a later request makes a new node";
}

TEST_F(CampEffects, TheSceneEndingWhileEffectsRunClearsEveryTask)
{
    new lasting_task_t;
    camp::request_effects(scene(), 5.0);
    ASSERT_TRUE(task_alive());
    // Deleting the process body ends the scene. Most of the five seconds are still left, so it is
    // the ending and not the time that clears the task.
    delete process::CampProcess().body;
    EXPECT_FALSE(task_alive());
    EXPECT_TRUE(camp::current_effects().expired());
}

TEST_F(CampEffects, ASceneWithoutEffectsLeavesTheTasksAlone)
{
    auto* task = new lasting_task_t;
    // Opened without any request for effects, which is what separates this case from the one
    // before.
    scene();
    delete process::CampProcess().body;
    EXPECT_TRUE(task_alive());
    // The ending scene did not clear the task, so the test has to remove it.
    delete task;
}

TEST(EffectCamera, StandsFartherOnDisplaysNarrowerThanSixteenToNine)
{
    const D3DXVECTOR3 target(10.0f, 2.0f, -4.0f);
    struct case_t {
        double aspect;
        float pitch;
        float expected_distance;
    };
    // The distance grows by the ratio of 16:9 to the display's aspect: for 4:3, 100 x (16/9) /
    // (4/3) = 133.33. It is not reduced on wider displays, so 21:9 stays at 100 and not about 76.
    for (const case_t& c : {case_t{16.0 / 9.0, 25.0f, 100.0f}, case_t{4.0 / 3.0, 25.0f, 133.33333f},
                            case_t{21.0 / 9.0, 40.0f, 100.0f}}) {
        SCOPED_TRACE(c.aspect);
        const camp::effect_camera_t camera = camp::make_effect_camera(target, 0.3f, 100.0f, c.pitch, c.aspect);
        const D3DXVECTOR3 offset = camera.eye - target;
        EXPECT_EQ(camera.target, target);
        EXPECT_NEAR(D3DXVec3Length(&offset), c.expected_distance, 1e-3f);
        // Height over distance is the sine of the pitch; the factor turns degrees into radians.
        EXPECT_NEAR(std::asin(offset.y / c.expected_distance), c.pitch * 0.017453292f, 1e-5f) << "above the target";
        // The offset runs from target to eye, so its signs are turned to get the direction of
        // view.
        EXPECT_NEAR(std::atan2(-offset.x, -offset.z), 0.3f, 1e-5f) << "behind it at the camera's yaw";
    }
}

// The camera is taken once for the whole run, so the checks on it share one test.
TEST(EffectCamera, IsInstalledAroundTheCallableAndTakenOnlyOnce)
{
    recording_device_t device;
    // A known starting state: the eye is 50 from the origin, and the field of view and small
    // viewport differ from what the effect camera uses, so both the change and the restoring show.
    D3D_SetLookAt({0.0f, 0.0f, -50.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    D3D_SetPerspective(1.0f, 16.0f / 9.0f, 1.0f, 3000.0f);
    D3DVIEWPORT9 small{10, 20, 300, 200, 0.0f, 1.0f};
    D3D_SetViewport(small);
    const D3DXMATRIX view_before = d3dApplication->view;
    const double aspect = screenAspect;
    // The aspect is a global; the value saved above is put back at the end for later tests.
    screenAspect = 4.0 / 3.0;

    // With no callable given, the call has to return without trying to run one.
    camp::with_effect_camera({});
    D3DXVECTOR3 eye_inside;
    camp::with_effect_camera([&] {
        // Copied out because the engine's eye is put back as soon as the call returns.
        eye_inside = d3dApplication->eye;
        EXPECT_FLOAT_EQ(d3dApplication->fov, 0.19634955f);
        EXPECT_FLOAT_EQ(d3dApplication->farZ, 3000.0f) << "the planes the engine holds";
        // Inside, the drawing covers the full width from the left edge, not the 300-wide area set
        // above.
        EXPECT_EQ(d3dApplication->viewport.Width, 1280u);
        EXPECT_EQ(d3dApplication->viewport.X, 0u);
    });
    const D3DXVECTOR3 offset = eye_inside - D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(D3DXVec3Length(&offset), 50.0f * 4.0f / 3.0f, 1e-3f);
    EXPECT_EQ(d3dApplication->view, view_before) << "put back";
    EXPECT_FLOAT_EQ(d3dApplication->fov, 1.0f);
    EXPECT_EQ(d3dApplication->viewport.Width, 300u);
    EXPECT_EQ(d3dApplication->eye, D3DXVECTOR3(0.0f, 0.0f, -50.0f));

    // A camera taken now would have a different target and no 4:3 distance factor, so an unchanged
    // eye proves that the first one is reused.
    D3D_SetLookAt({0.0f, 0.0f, -10.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    screenAspect = 16.0 / 9.0;
    camp::with_effect_camera([&] { EXPECT_EQ(d3dApplication->eye, eye_inside) << "the first camera is kept"; });
    screenAspect = aspect;
}

}  // namespace
}  // namespace rothmel::test
