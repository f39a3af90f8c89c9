// The tornado's funnel drawn by the field scene on the OpenGL backend: its alpha wipe shows the
// top of the funnel first and reaches the bottom later.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "effect_log_support.h"
#include "effect_test_support.h"
#include "effects/classes/catastrophe.h"
#include "effects/framework/effect_resources.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_scene.h"
#include "graphics/model/allocate_hierarchy.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

constexpr std::uint32_t kStormSide = 128;

// A white wall 8 wide and 10 high facing the camera, in four bands so that the wipe shows
// along its height, vertex colours of full alpha, drawn alpha-blended and unlit.
const char kStormWall[] =
    "Frame wall { Mesh wall_mesh { 10;\n"
    " -4;0;0;, 4;0;0;, -4;2.5;0;, 4;2.5;0;, -4;5;0;, 4;5;0;, -4;7.5;0;, 4;7.5;0;, -4;10;0;, 4;10;0;;\n"
    " 8; 3;0,2,1;, 3;1,2,3;, 3;2,4,3;, 3;3,4,5;, 3;4,6,5;, 3;5,6,7;, 3;6,8,7;, 3;7,8,9;;\n"
    " MeshVertexColors { 10; 0;1;1;1;1;, 1;1;1;1;1;, 2;1;1;1;1;, 3;1;1;1;1;, 4;1;1;1;1;,\n"
    " 5;1;1;1;1;, 6;1;1;1;1;, 7;1;1;1;1;, 8;1;1;1;1;, 9;1;1;1;1;; }\n"
    " MeshMaterialList { 1; 8; 0,0,0,0,0,0,0,0;; Material wind { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";
const char kStormWallDefinitions[] = "@material wind @blend alpha @light_disable @fog_disable @cull none\n";

class storm_on_display : public effect_table_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();  // also names the data folders
        effect_table_test::SetUp();
        ForgetMissingEffectFiles();
        gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(kStormSide, kStormSide);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        device_ = d3dApplication->device;
        std::string path;
        for (char16_t c : CreateFileName(26, u"eftest_tornad")) path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        model_ = path;
        std::filesystem::create_directories(model_.parent_path());
        std::ofstream(model_, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << kStormWall;
        std::ofstream(Definitions()) << kStormWallDefinitions;
        D3D_SetPerspective(1.0471976f, 1.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 5.0f, -12.0f), D3DXVECTOR3(0.0f, 5.0f, 0.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override
    {
        ::ClearTasks();
        if (device_ != nullptr) D3D_DestroyApplication();
        std::filesystem::remove(model_);
        std::filesystem::remove(Definitions());
        ForgetMissingEffectFiles();
        effect_table_test::TearDown();
    }

    std::filesystem::path Definitions() const { return std::filesystem::path(model_).replace_extension(".txt"); }

    // The green of the pixels a quarter of the screen above and below its centre, the funnel
    // drawn at the tornado's elapsed time.
    std::pair<int, int> TopAndBottomAt(efEffect::CTempest& tornado, double elapsed)
    {
        tornado.Elapsed = elapsed - 0.01;
        UpdateEffects(0.01);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device_->BeginScene();
        DrawFieldScene(tornado.Model.Map);
        device_->EndScene();
        const std::vector<D3DCOLOR> pixels = ReadBackBuffer(device_);
        if (pixels.size() != kStormSide * kStormSide) return {-1, -1};
        const auto green = [&](std::uint32_t row) {
            return static_cast<int>((pixels[row * kStormSide + kStormSide / 2] >> 8) & 0xFF);
        };
        return {green(kStormSide / 4), green(3 * kStormSide / 4)};
    }

    IDirect3DDevice9Ex* device_ = nullptr;
    std::filesystem::path model_;
};

TEST_F(storm_on_display, the_funnel_is_wiped_in_from_its_top_before_its_bottom_shows)
{
    auto* tornado = new efEffect::CTempest(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f);
    ASSERT_NE(tornado->Model.Map, nullptr);
    UpdateEffects(0.0);
    const auto [topBefore, bottomBefore] = TopAndBottomAt(*tornado, 0.5);
    EXPECT_LT(std::max(topBefore, bottomBefore), 16) << "transparent before 0.8 s";
    const auto [topEarly, bottomEarly] = TopAndBottomAt(*tornado, 1.8);
    EXPECT_GT(topEarly, 200) << "the top shows first";
    EXPECT_LT(bottomEarly, 16) << "the bottom not yet";
    const auto [topLate, bottomLate] = TopAndBottomAt(*tornado, 2.7);
    EXPECT_GT(topLate, 200);
    EXPECT_GT(bottomLate, 150) << "the wipe has reached the bottom";
}

}  // namespace
}  // namespace rothmel::test
