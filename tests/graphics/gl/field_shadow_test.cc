// The demo's cave room drawn by the field renderer into 256 x 256 on the OpenGL backend: the
// floor where the stalagmite casts its shadow is darker with shadows on than with them off.
#include <gtest/gtest.h>

#include <string>

#include "app/settings_values.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_frame.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/field_setting.h"
#include "graphics/field/xfile_extend.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "platform/gfx/device_state.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kSize = 256;
// On the floor along the light from the stalagmite's foot, inside its shadow.
const D3DXVECTOR3 kShadowedFloor(20.0f, 0.0f, -3.0f);

class gl_field_shadow_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kSize, kSize);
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

    // The brightness of the shadowed floor point in a frame drawn with the shadow option.
    int ProbeWith(std::int32_t shadows)
    {
        mainSettings.ShadowEnable = shadows;
        FieldRenderState().featureFlags = requested_;
        IDirect3DDevice9Ex* device = d3dApplication->device;
        D3D_SetPerspective(setting_.fov, 1.0f, setting_.nearZ, setting_.farZ);
        setting_.ApplyCamera();
        setting_.ApplyLights();
        device->SetRenderState(D3DRS_AMBIENT, setting_.ambientColor);
        device->SetRenderState(D3DRS_FOGENABLE, 0);
        DrawField(nullptr, &setting_, nullptr, map_);
        D3DXVECTOR3 screen;
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        D3DXVec3Project(&screen, &kShadowedFloor, &d3dApplication->viewport, &d3dApplication->projection,
                        &d3dApplication->view, &world);
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device);
        const auto x = static_cast<std::uint32_t>(screen.x);
        const auto y = static_cast<std::uint32_t>(screen.y);
        if (x >= kSize || y >= kSize || pixels.size() != kSize * kSize) return -1;
        const D3DCOLOR c = pixels[y * kSize + x];
        return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
    }

    CFieldMap* map_ = nullptr;
    SFieldSetting setting_;
    std::uint32_t requested_ = 0;
    MainSettings saved_ = mainSettings;
};

TEST_F(gl_field_shadow_test, TheFloorBehindTheStalagmiteIsDarkerWithShadows)
{
    const int lit = ProbeWith(0);
    const int shadowed = ProbeWith(1);
    ASSERT_GT(lit, 0) << "the probe is on the picture and the floor is lit";
    EXPECT_LT(shadowed, lit * 3 / 4) << "with shadows " << shadowed << ", without " << lit;
}

} // namespace
} // namespace rothmel::test
