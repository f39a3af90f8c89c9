// The field camera object: its eye from the orbit state and back, and the field camera it moves.
#include "presentation/field/field_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graphics/field/field_setting.h"
#include "presentation/field/field_timeline.h"

namespace senvaro {
namespace {

class FieldCamera : public ::testing::Test {
protected:
    // ObjectFieldSetting gives a reference to the pointer the camera works through, so the
    // assignment makes field_ the setting that the tests can inspect.
    void SetUp() override { ObjectFieldSetting() = &field_; }
    void TearDown() override
    {
        // field_ dies with the fixture, so the pointer is cleared before it would dangle. The
        // lists are emptied because created cameras stay in them.
        ObjectFieldSetting() = nullptr;
        FieldObjectList().clear();
        ObjectTimelineList().clear();
    }
    SFieldSetting field_;
};

TEST_F(FieldCamera, EyeFromTheOrbitAndBack)
{
    const auto camera = CreateCameraObject();
    EXPECT_EQ(FieldObjectList().back(), camera);
    camera->SetLookAt(float3{10.0f, 0.0f, 5.0f});
    camera->SetDistance(80.0f);
    const float3 eye = camera->GetEye();
    EXPECT_NEAR(eye[0], 10.0f, 1e-4f);
    EXPECT_NEAR(eye[1], 0.0f, 1e-4f);
    // With zero angles the eye lies straight back along z: 5 - 80 = -75.
    EXPECT_NEAR(eye[2], -75.0f, 1e-4f);
    // The arguments are yaw, then pitch. A quarter turn of pitch puts the eye 80 units straight
    // above the look-at point, so z returns to 5.
    camera->SetRotation(0.0f, std::numbers::pi_v<float> / 2, 0.0f);
    EXPECT_NEAR(camera->GetEye()[1], 80.0f, 1e-4f);
    EXPECT_NEAR(camera->GetEye()[2], 5.0f, 1e-3f);

    // The eye is turned into distance and angles about the look-at point, here from an offset of
    // (30, 30, -25), and reading it back has to give the same place.
    camera->SetEye(float3{40.0f, 30.0f, -20.0f});
    const float3 back = camera->GetPosition();
    EXPECT_NEAR(back[0], 40.0f, 1e-3f);
    EXPECT_NEAR(back[1], 30.0f, 1e-3f);
    EXPECT_NEAR(back[2], -20.0f, 1e-3f);
}

TEST_F(FieldCamera, AnEyeOnTheLookAtPointKeepsTheAngles)
{
    const auto camera = CreateCameraObject();
    camera->SetLookAt(float3{1.0f, 2.0f, 3.0f});
    camera->SetRotation(0.75f, 0.25f, 0.0f);
    // An eye on the look-at point has no direction to take angles from. The old ones stay, and the
    // distance of 0 must not lead to a NaN.
    camera->SetEye(float3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(camera->GetDistance(), 0.0f);
    EXPECT_FLOAT_EQ(camera->GetYaw(), 0.75f);
    EXPECT_FLOAT_EQ(camera->GetRotation()[0], 0.25f);
    EXPECT_FALSE(std::isnan(camera->GetEye()[0]));
}

TEST_F(FieldCamera, RatesOfOneJumpAndLargerRatesFollow)
{
    const auto camera = CreateCameraObject();
    EXPECT_EQ(camera->GetTargetKey(), 0);
    camera->SetTargetKey(-10);
    EXPECT_EQ(camera->GetTargetKey(), -10);
    camera->SetLookAt(float3{100.0f, 0.0f, 0.0f});
    camera->SetTargetOffset(float3{0.0f, 10.0f, 0.0f});
    camera->SetRotation(1.0f, 0.5f, 0.0f);
    camera->SetDistance(120.0f);
    camera->SetFollowRates(float4{1.0f, 1.0f, 1.0f, 1.0f});
    camera->Update(1.0 / 60);
    EXPECT_FLOAT_EQ(field_.cameraTarget.x, 100.0f);
    // The target is the look-at point plus the offset: 0 + 10.
    EXPECT_FLOAT_EQ(field_.cameraTarget.y, 10.0f);
    EXPECT_FLOAT_EQ(field_.cameraYaw, 1.0f);
    EXPECT_FLOAT_EQ(field_.cameraPitch, 0.5f);
    EXPECT_FLOAT_EQ(field_.cameraDistance, 120.0f);

    // Rate 3 over one frame step: a quarter of the way.
    camera->SetLookAt(float3{200.0f, 0.0f, 0.0f});
    camera->SetFollowRates(float4{3.0f, 1.0f, 1.0f, 1.0f});
    camera->Update(1.0 / 60);
    // The target stood at 100 after the jump, and a quarter of the way to 200 is 25.
    EXPECT_NEAR(field_.cameraTarget.x, 125.0f, 1e-3f);
    // The order changes on the way: the first rate, which moves the target, ends up at index 2 of
    // cameraSpeed.
    EXPECT_EQ(field_.cameraSpeed[2], 3.0f);
    EXPECT_EQ(field_.cameraSpeed[3], 1.0f);
}

TEST_F(FieldCamera, SavedFieldCameraComesBack)
{
    const auto camera = CreateCameraObject();
    field_.cameraTarget = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    field_.cameraYaw = 0.5f;
    field_.cameraPitch = 0.3f;
    field_.cameraDistance = 90.0f;
    // Saving reads the field setting, not the camera's own orbit, so the setting is filled in
    // first. The values set next differ from it, which shows that restoring brings the saved ones
    // back.
    camera->SaveState();
    camera->SetLookAt(float3{0.0f, 0.0f, 0.0f});
    camera->SetDistance(10.0f);
    camera->RestoreState();
    EXPECT_EQ(camera->GetLookAt(), (float3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(camera->GetYaw(), 0.5f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 90.0f);
}

}  // namespace
}  // namespace senvaro
