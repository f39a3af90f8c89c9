/*
 * Checks how a field's settings reach the device as lights and a camera, how the perspective eases
 * toward new values, and how a text file fills the record. The device tests apply a setting and
 * read the state back; the value tests need no device and look at the record itself.
 */
#include "graphics/field/field_setting.h"

#include <gtest/gtest.h>

#include "graphics/graphics_test_support.h"

namespace rothmel::test {
namespace {

using field_setting_test = application_test;

TEST_F(field_setting_test, LightsAreScaledByBrightnessAndTheRestDisabled)
{
    SFieldSetting setting;
    setting.lightEnabled[0] = 1;
    setting.lights[0].Ambient = {0.2f, 0.4f, 0.6f, 1.0f};
    setting.brightness = 0.5f;
    // Light 3 is switched on beforehand so that ApplyLights has something to turn off; the setting
    // enables light 0 alone.
    device()->LightEnable(3, 1);
    setting.ApplyLights();
    D3DLIGHT9 light{};
    ASSERT_EQ(device()->GetLight(0, &light), D3D_OK);
    // Brightness scales alpha as well as colour: at 0.5 a default diffuse red of 0.7 becomes 0.35,
    // alpha 1 becomes 0.5, and the ambient blue 0.6 becomes 0.3.
    EXPECT_FLOAT_EQ(light.Diffuse.r, 0.35f);
    EXPECT_FLOAT_EQ(light.Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(light.Ambient.b, 0.3f);
    BOOL enabled = 1;
    device()->GetLightEnable(3, &enabled);
    EXPECT_EQ(enabled, 0);
    DWORD lighting = 0;
    device()->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
    // With no light left enabled, lighting as a whole goes off too.
    setting.lightEnabled[0] = 0;
    setting.ApplyLights();
    device()->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 0u);
}

TEST_F(field_setting_test, TheCameraLooksAtTheTargetPlusItsOffset)
{
    SFieldSetting setting;
    setting.cameraPitch = 0.0f;
    setting.cameraDistance = 10.0f;
    setting.cameraOffset = {0.0f, 5.0f, 0.0f};
    setting.ApplyCamera();
    D3DMATRIX view{};
    ASSERT_EQ(device()->GetTransform(D3DTS_VIEW, &view), D3D_OK);
    const D3DXVECTOR3 lookAt(0.0f, 5.0f, 0.0f);
    D3DXVECTOR3 seen;
    D3DXVec3TransformCoord(&seen, &lookAt, reinterpret_cast<const D3DXMATRIX*>(&view));
    // The point looked at lies on the view axis, so its x and y in view space are 0.
    EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
    const D3DXVECTOR3 eye = SFieldSetting::ComputeEye({1.0f, 2.0f, 3.0f}, 0.0f, 0.0f, 10.0f);
    // With both angles 0 the eye sits straight behind the target along z: 3 - 10 = -7.
    EXPECT_NEAR(eye.z, -7.0f, 1e-5f);
}

TEST(field_setting_values_test, SmoothingSnapsWithoutPeriodAndClosesTheWayOtherwise)
{
    SFieldSetting setting;
    setting.perspectiveSmoothing[0] = 3.0f;
    // A period of 0 takes the new values at once and returns false.
    EXPECT_FALSE(setting.SmoothPerspective(1.0, 0.0, 1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(setting.fov, 1.0f);
    EXPECT_EQ(setting.farZ, 4.0f);
    EXPECT_TRUE(setting.SmoothPerspective(1.0, 1.0, 2.0f, 2.0f, 3.0f, 4.0f));
    // A quarter of the way from 1 to 2 with the factor 3: 1 + 1/4. Below, a first argument of 0
    // moves nothing, yet the call still returns true.
    EXPECT_FLOAT_EQ(setting.fov, 1.25f);
    EXPECT_TRUE(setting.SmoothPerspective(0.0, 1.0, 2.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(setting.fov, 1.25f);
}

TEST(field_setting_values_test, LoadingAMissingFileLeavesTheRecord)
{
    SFieldSetting setting;
    setting.fogStart = 7.0f;
    EXPECT_FALSE(setting.Load(u"no_such_field_file.txt"));
    EXPECT_EQ(setting.fogStart, 7.0f);
    const std::u16string path = WriteScratchFile("field.txt", {'@', 'f', 'o', 'g', ' ', '1', ' ', '2', ' ', '3', ' ', '4', ' ', '5'});
    EXPECT_TRUE(setting.Load(path.c_str()));
    EXPECT_EQ(setting.fogEnd, 2.0f);
    // The last three numbers are red, green and blue, and alpha is filled in as 0xFF: 3, 4, 5 give
    // 0xFF030405.
    EXPECT_EQ(setting.fogColor, 0xFF030405u);
}

} // namespace
} // namespace rothmel::test
