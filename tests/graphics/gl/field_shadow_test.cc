// The demo's cave room drawn by the field renderer into 256 x 256 on the OpenGL backend, probed
// at points projected from the room: the floor where the stalagmite casts its shadow is darker
// with shadows on than with them off; glare brightens the ring around the lantern; the stalagmite fades while it stands between
// the camera target and the eye; the pool mirrors the stalagmite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>
#include <string>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "platform/gfx/device_state.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kShadowSize = 256;
// On the floor along the light from the stalagmite's foot, inside its shadow.
const D3DXVECTOR3 kShadowedFloor(20.0f, 0.0f, -3.0f);
// The stalagmite's axis at half its height.
const D3DXVECTOR3 kStalagmiteMiddle(10.0f, 30.0f, -20.0f);
// The stalagmite's axis three quarters up its height.
const D3DXVECTOR3 kStalagmiteUpper(10.0f, 45.0f, -20.0f);
const D3DXVECTOR3 kLantern(-119.0f, 41.0f, 0.0f);
// The pool's water surface, a little above the floor.
constexpr float kPoolSurfaceHeight = 1.2f;

using pixels_t = std::vector<D3DCOLOR>;

int Sum(D3DCOLOR c) { return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); }

class gl_field_shadow_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kShadowSize, kShadowSize);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        platform::SetProgramFolder(platform::FromHostPath(std::string(ROTHMEL_BINARY_DIR) + "/demo/stage/"));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        FieldShaderCaps().pixel = [] { return true; };
        FieldShaderCaps().vertex = [] { return true; };
        mainSettings.BumpEnable = 1;
        mainSettings.ReflectLevel = 1;
        mainSettings.GlareEnable = 0;
        map_ = new CFieldMap();
        CXFileExtend definitions;
        ASSERT_TRUE(definitions.Load(CreateFileName(21, u"cave\\cave_room.txt")));
        ASSERT_NE(map_->LoadModel(CreateFileName(21, u"cave\\cave_room").c_str(), &definitions, nullptr, nullptr,
                                  false, 0),
                  nullptr);
        ASSERT_TRUE(setting_.Load(CreateFileName(21, u"cave\\cave_room_env.txt").c_str()));
        glareDirections_ = setting_.glareDirections;
        setting_.glareDirections = 0;
        requested_ = FieldRenderState().featureFlags;
    }
    void TearDown() override
    {
        if (map_ != nullptr) map_->Release();
        mainSettings = saved_;
        FieldShaderCaps() = SFieldShaderCaps{};
        platform::SetProgramFolder(u"");
        D3D_DestroyApplication();
    }

    // Sets the camera and lights of the field setting on the device; an aimed camera replaces
    // the setting's eye and target.
    void ApplyCamera()
    {
        D3D_SetPerspective(setting_.fov, 1.0f, setting_.nearZ, setting_.farZ);
        setting_.ApplyCamera();
        if (aimed_) D3D_SetLookAt(eye_, target_, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        setting_.ApplyLights();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        d3dApplication->device->SetTransform(D3DTS_WORLD, &identity);
    }

    // One field frame under the options as they stand, read back.
    pixels_t Draw()
    {
        FieldRenderState().featureFlags = requested_;
        IDirect3DDevice9Ex* device = d3dApplication->device;
        ApplyCamera();
        device->SetRenderState(D3DRS_AMBIENT, setting_.ambientColor);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        DrawField(nullptr, &setting_, nullptr, map_);
        return ReadBackBuffer(device);
    }

    // Where a room point lands on the last frame's screen.
    static D3DXVECTOR3 Project(const D3DXVECTOR3& point)
    {
        D3DXVECTOR3 screen;
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        D3DXVec3Project(&screen, &point, &d3dApplication->viewport, &d3dApplication->projection,
                        &d3dApplication->view, &world);
        return screen;
    }

    // The brightness (sum of the three channels) at a screen point, -1 off the picture.
    static int At(const pixels_t& pixels, float sx, float sy)
    {
        if (sx < 0.0f || sy < 0.0f || pixels.size() != kShadowSize * kShadowSize) return -1;
        const auto x = static_cast<std::uint32_t>(sx);
        const auto y = static_cast<std::uint32_t>(sy);
        if (x >= kShadowSize || y >= kShadowSize) return -1;
        return Sum(pixels[y * kShadowSize + x]);
    }

    // The mean brightness of the pixels between two radii around a screen point.
    static double Ring(const pixels_t& pixels, const D3DXVECTOR3& centre, float inner, float outer)
    {
        double sum = 0.0;
        int count = 0;
        for (int dy = -static_cast<int>(outer); dy <= static_cast<int>(outer); ++dy) {
            for (int dx = -static_cast<int>(outer); dx <= static_cast<int>(outer); ++dx) {
                const float r = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                const int value = At(pixels, centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy));
                if (r < inner || r > outer || value < 0) continue;
                sum += value;
                ++count;
            }
        }
        return count == 0 ? -1.0 : sum / count;
    }

    // The brightness of the shadowed floor point in a frame drawn with the shadow option.
    int ProbeWith(std::int32_t shadows)
    {
        mainSettings.ShadowEnable = shadows;
        const pixels_t pixels = Draw();
        const D3DXVECTOR3 screen = Project(kShadowedFloor);
        return At(pixels, screen.x, screen.y);
    }

    void Aim(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        aimed_ = true;
        eye_ = eye;
        target_ = target;
    }

    CFieldMap* map_ = nullptr;
    SFieldSetting setting_;
    bool aimed_ = false;
    D3DXVECTOR3 eye_;
    D3DXVECTOR3 target_;
    std::uint32_t requested_ = 0;
    std::int32_t glareDirections_ = 0;
    MainSettings saved_ = mainSettings;
};

TEST_F(gl_field_shadow_test, TheFloorBehindTheStalagmiteIsDarkerWithShadows)
{
    const int lit = ProbeWith(0);
    const int shadowed = ProbeWith(1);
    ASSERT_GT(lit, 0) << "the probe is on the picture and the floor is lit";
    EXPECT_LT(shadowed, lit * 3 / 4) << "with shadows " << shadowed << ", without " << lit;
}

// The floor darkens itself as it is drawn, reading the shadow map: once, by the room's shadow
// strength, as the receiving pass alone did (twice would leave a tenth of the light).
TEST_F(gl_field_shadow_test, TheShadowTakesTheSettingsStrengthOffTheFloorOnce)
{
    const int lit = ProbeWith(0);
    const int shadowed = ProbeWith(1);
    ASSERT_GT(lit, 0) << "the probe is on the picture and the floor is lit";
    const double expected = lit * (1.0 - setting_.shadowMapStrength);
    EXPECT_NEAR(shadowed, expected, 4.0 + lit * 0.03) << "with shadows " << shadowed << ", without " << lit;
}

TEST_F(gl_field_shadow_test, GlareBrightensTheRingAroundTheLantern)
{
    setting_.glareDirections = glareDirections_;
    ASSERT_NE(setting_.glareDirections, 0) << "the room's setting asks for glare";
    mainSettings.ShadowEnable = 0;
    double ring[2] = {};
    for (const std::int32_t glare : {0, 1}) {
        mainSettings.GlareEnable = glare;
        const pixels_t pixels = Draw();
        ring[glare] = Ring(pixels, Project(kLantern), 16.0f, 26.0f);
    }
    ASSERT_GE(ring[0], 0.0) << "the lantern is on the picture";
    EXPECT_GT(ring[1], ring[0] + 20.0) << "with glare " << ring[1] << ", without " << ring[0];
}

TEST_F(gl_field_shadow_test, TheStalagmiteFadesWhileBetweenTheTargetAndTheEye)
{
    mainSettings.ShadowEnable = 0;
    const auto frameAfterAdvance = [&] {
        ApplyCamera();
        for (int second = 0; second < 2; ++second) CModel::AdvanceAll(map_, 1.0);
        const pixels_t pixels = Draw();
        const D3DXVECTOR3 at = Project(kStalagmiteMiddle);
        return At(pixels, at.x, at.y);
    };
    const int opaque = frameAfterAdvance();
    ApplyCamera();
    const D3DXVECTOR3 eye = d3dApplication->eye;
    D3DXVECTOR3 away = kStalagmiteMiddle - eye;
    D3DXVec3Normalize(&away, &away);
    // Behind the stalagmite as the eye sees it: the stalagmite hides the target.
    FieldRenderState().fadeTarget = kStalagmiteMiddle + away * 30.0f;
    const int faded = frameAfterAdvance();
    FieldRenderState().fadeTarget = D3DXVECTOR3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    const int again = frameAfterAdvance();
    ASSERT_GE(opaque, 0) << "the stalagmite is on the picture";
    EXPECT_GT(std::abs(faded - opaque), 40) << "hidden target " << faded << ", open " << opaque;
    EXPECT_LT(std::abs(again - opaque), 12) << "target open again " << again << ", open " << opaque;
}

// Seen from above the pool, the pale stalagmite's mirror image lies in the pool, brighter than
// the wall's image beside it; without the reflection image the pool is even there.
TEST_F(gl_field_shadow_test, ThePoolMirrorsTheStalagmite)
{
    mainSettings.ShadowEnable = 0;
    Aim(D3DXVECTOR3(40.0f, 30.0f, 110.0f), D3DXVECTOR3(15.0f, 5.0f, 0.0f));
    D3DXMATRIX mirror;
    D3DXMatrixReflect(&mirror, &FieldRenderState().waterPlane);
    D3DXVECTOR3 image;
    D3DXVec3TransformCoord(&image, &kStalagmiteUpper, &mirror);
    const D3DXVECTOR3 beside = image + D3DXVECTOR3(30.0f, 0.0f, 0.0f);
    int contrast[2] = {};
    for (const std::int32_t level : {0, 1}) {
        mainSettings.ReflectLevel = level;
        const pixels_t pixels = Draw();
        const D3DXVECTOR3 at = Project(image);
        const D3DXVECTOR3 next = Project(beside);
        const int stalagmite = At(pixels, at.x, at.y);
        const int wall = At(pixels, next.x, next.y);
        ASSERT_GE(stalagmite, 0) << "the stalagmite's image is on the picture";
        ASSERT_GE(wall, 0) << "the point beside it is on the picture";
        contrast[level] = stalagmite - wall;
    }
    EXPECT_GT(contrast[1], 50) << "with the reflection the stalagmite's image is brighter by " << contrast[1];
    EXPECT_LT(std::abs(contrast[0]), 25) << "without it the pool differs by " << contrast[0];
}

// The mirror and its clip plane lie in the pool's surface: a plane on the floor keeps the
// floor's top face and hides the whole mirrored room behind it.
TEST_F(gl_field_shadow_test, ThePoolMirrorsInItsSurfaceAboveTheFloor)
{
    const D3DXPLANE& plane = FieldRenderState().waterPlane;
    EXPECT_NEAR(plane.b, 1.0f, 1e-4f) << "the water faces up";
    const float height = -plane.d / plane.b;
    EXPECT_NEAR(height, kPoolSurfaceHeight, 1e-3f);
    EXPECT_LT(D3DXPlaneDotCoord(&plane, &kShadowedFloor), 0.0f) << "the floor lies below the mirror, clipped away";
}

} // namespace
} // namespace rothmel::test
