#include <gtest/gtest.h>

#include <cmath>

#include "app/main_window.h"
#include "framework/camera.h"
#include "graphics/device/d3d_application.h"
#include "framework/layer3d.h"
#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

core::camera_block_t block_at(float x)
{
    core::camera_block_t block;
    SetFieldCamera(block.current_setting, {x, 0.0f, 0.0f, 0.0f, 0.5f, 100.0f});
    return block;
}

}  // namespace

TEST(Camera, ValuesGlideTowardTheirTargetsAtTheirSpeeds)
{
    struct case_t {
        float speed;
        double dt;
        float expected_x;
    };
    for (const case_t& c : {case_t{1.0f, 1.0 / 60, 100.0f}, case_t{4.0f, 1.0 / 60, 20.0f}, case_t{4.0f, 0.0, 0.0f},
                            case_t{0.5f, 0.0, 100.0f}}) {
        core::camera_block_t block = block_at(0.0f);
        block.current_setting.cameraSpeed[0] = c.speed;
        block.target_camera = std::make_shared<graphic::raw_camera_t>(FieldCamera(block.current_setting));
        block.target_camera->x = 100.0f;
        block.advance(c.dt);
        EXPECT_FLOAT_EQ(block.current_setting.cameraTarget.x, c.expected_x) << c.speed << " " << c.dt;
    }
}

TEST(Camera, AdvancingRebuildsTheDeviceMatricesEvenWithoutTime)
{
    recording_device_t rec;
    core::camera_block_t block = block_at(5.0f);
    block.target_camera = std::make_shared<graphic::raw_camera_t>(FieldCamera(block.current_setting));
    block.advance(0.0);
    const auto transforms = rec.calls({"SetTransform", "SetViewport"});
    EXPECT_EQ(transforms, (std::vector<std::string>{"SetTransform 2", "SetTransform 3", "SetTransform 256",
                                                    "SetViewport"}));
    const D3DApplication& view = *d3dApplication;
    EXPECT_FLOAT_EQ(view.lookAt.x, 5.0f);
    EXPECT_FLOAT_EQ(view.fov, block.current_setting.fov);
}

TEST(Camera, AFollowWithFactorsOfOneEndsInTheFirstFrameAtTheTargetEye)
{
    core::camera_block_t block = block_at(0.0f);
    block.target_camera = std::make_shared<graphic::raw_camera_t>(FieldCamera(block.current_setting));
    block.follow_camera(1.0f, 0.3f, 50.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(block.follow);
    const D3DXVECTOR3 targetEye = block.follow->target_eye;
    block.advance(1.0 / 60);
    EXPECT_FALSE(block.follow);
    const D3DXVECTOR3 eye = GetFieldEye(block.current_setting);
    EXPECT_NEAR(eye.x, targetEye.x, 1e-3);
    EXPECT_NEAR(eye.y, targetEye.y, 1e-3);
    EXPECT_NEAR(eye.z, targetEye.z, 1e-3);
    EXPECT_NEAR(block.current_setting.cameraDistance, 50.0f, 1e-3);
    EXPECT_FLOAT_EQ(block.target_camera->yaw, 1.0f);
}

TEST(Camera, ASlowFollowSlidesTheEyeWhileLookingAtTheTarget)
{
    core::camera_block_t block = block_at(0.0f);
    block.target_camera = std::make_shared<graphic::raw_camera_t>(FieldCamera(block.current_setting));
    const D3DXVECTOR3 start = GetFieldEye(block.current_setting);
    block.follow_camera(0.0f, 0.5f, 50.0f, 4.0f, 4.0f, 4.0f);
    const D3DXVECTOR3 goal = block.follow->target_eye;
    block.advance(1.0 / 60);
    ASSERT_TRUE(block.follow);
    const D3DXVECTOR3 eye = GetFieldEye(block.current_setting);
    EXPECT_NEAR(eye.z, start.z + (goal.z - start.z) / 5.0f, 1e-3);
}

TEST(Camera, ANarrowScreenWidensTheFieldOfView)
{
    struct case_t {
        double aspect;
        float fov;
    };
    const double saved = screenAspect;
    for (const case_t& c : {case_t{4.0 / 3.0, 0.8f}, case_t{16.0 / 9.0, 0.6f}, case_t{21.0 / 9.0, 0.6f}}) {
        screenAspect = c.aspect;
        core::camera_block_t block;
        block.field_setting.fov = 0.6f;
        block.reset_from_field_setting();
        EXPECT_NEAR(block.current_setting.fov, c.fov, 1e-6);
        EXPECT_NEAR(block.target_perspective->fov, c.fov, 1e-6);
    }
    screenAspect = saved;
}

TEST(Camera, ShakesDecayAndTheLargestOneCounts)
{
    core::camera_block_t block;
    block.add_shake(2.0f, 1.0);
    block.add_shake(5.0f, 2.0);
    block.advance(0.5);
    EXPECT_FLOAT_EQ(block.current_setting.cameraShake, 3.75f);
    block.advance(1.5);
    EXPECT_FLOAT_EQ(block.current_setting.cameraShake, 0.0f);
    EXPECT_TRUE(block.shakes.empty());
}

TEST(Camera, ShakingNeverAdvancesTheGameSequence)
{
    const xorshift128_state_t before = xorshift128State;
    core::camera_block_t block;
    block.current_setting.cameraShake = 3.0f;
    block.rebuild_camera();
    EXPECT_EQ(xorshift128State.x, before.x);
    EXPECT_EQ(xorshift128State.w, before.w);
}

TEST(Camera, SnapshotVersionMovesOnChangeAndSkipsZero)
{
    recording_device_t rec;
    camera_snapshot_t snapshot;
    core::camera_block_t block = block_at(0.0f);
    block.rebuild_camera();
    update_camera_snapshot(snapshot);
    EXPECT_EQ(snapshot.version, 1);
    update_camera_snapshot(snapshot);
    EXPECT_EQ(snapshot.version, 1);
    snapshot.version = -1;
    block.current_setting.cameraTarget.x = 10.0f;
    block.rebuild_camera();
    update_camera_snapshot(snapshot);
    EXPECT_EQ(snapshot.version, 1);
    EXPECT_NEAR(snapshot.view.distance, 100.0f, 1e-3);
    EXPECT_NEAR(snapshot.view.pitch, 0.5f, 1e-5);
}

TEST(Camera, DebugLinesDescribeTheCameraAndPerspective)
{
    core::has_3d_t layer;
    auto& setting = layer.impl->camera_block->current_setting;
    SetFieldCamera(setting, {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 10.0f});
    SetFieldPerspective(setting, {0.0f, 1.5f, 1.0f, 500.0f});
    EXPECT_EQ(std::u16string(layer.impl->line(0)),
              u"At(1.000000,2.000000,3.000000)  Axis:0.000000 Angle:0.000000 Dis:10.000000  Orth(1.000000,2.000000,-7.000000)");
    EXPECT_EQ(std::u16string(layer.impl->line(1)), u"Fov:0.000000 Aspect:1.500000 Near:1.000000 Far:500.000000");
    EXPECT_EQ(layer.impl->line(2), nullptr);
}

TEST(Camera, LightsAreFoundAndSetByIndex)
{
    core::camera_block_t block;
    block.current_setting.lightEnabled = {1, 1, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(block.find_free_light(), 2);
    block.current_setting.lightEnabled.fill(1);
    EXPECT_EQ(block.find_free_light(), -1);
    D3DLIGHT9 light{};
    light.Range = 7.0f;
    EXPECT_TRUE(block.set_light(7, light));
    EXPECT_EQ(block.current_setting.lights[7].Range, 7.0f);
    EXPECT_FALSE(block.set_light(8, light));
}
