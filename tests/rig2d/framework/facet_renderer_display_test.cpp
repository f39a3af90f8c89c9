// The model renderer on the OpenGL backend (under a virtual display): the guide's irises, half
// outside their half-closed eye whites, show only inside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_renderer_d3d9.h"
#include "rig2d/demo_guide.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::Framework;

TEST(RendererOnDisplay, IrisesShowOnlyInsideTheEyeWhites)
{
    rothmel::gfx::SetBackendFactory({});
    ASSERT_EQ(D3D_CreateApplication(false), 1);
    D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(256, 256);
    if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
        D3D_DestroyApplication();
        GTEST_SKIP() << "no OpenGL 3.3 display";
    }
    IDirect3DDevice9Ex* device = d3dApplication->device;
    rig2d_testing::StartFramework();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("rig2d_display_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(rig2d_testing::BuildDemoGuide(folder), 0);
    std::ifstream in(folder / "guide.mold3", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    FacetMold* mold = FacetMold::Create(bytes.data(), bytes.size(), true);
    ASSERT_NE(mold, nullptr);
    FacetModel* model = mold->CreateModel();
    D3DTexture* texture = nullptr;
    const std::u16string texturePath = rothmel::platform::FromHostPath((folder / "guide.1024" / "texture_00.png").string());
    ASSERT_EQ(D3D_LoadTexture(&texture, texturePath.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), D3D_OK);

    // The left eye half closed: the iris reaches above and below its white.
    model->WriteParameter(InternName("ParamEyeLOpen"), 0.3f);
    model->Evaluate();
    FacetRenderer_D3D9::SetDeviceAndMaskSets(1, device);
    auto* renderer = FrameworkNew<FacetRenderer_D3D9>();
    renderer->Prepare(model, 1);
    renderer->AttachTexture(0, texture->Texture2D());
    // Ten times larger, the left eye's centre (290, 238 of 640 x 960 canvas pixels) in the middle:
    // one canvas pixel is two screen pixels.
    const float scale = 10.0f;
    renderer->Transform().SetScale(scale, scale);
    renderer->Transform().SetOffsetX(-scale * (290.0f - 320.0f) / 640.0f);
    renderer->Transform().SetOffsetY(-scale * (480.0f - 238.0f) / 640.0f);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    FacetRenderer_D3D9::BeginFrame(device, 256, 256);
    renderer->Render();
    FacetRenderer_D3D9::FinishFrame(device);
    device->EndScene();
    const std::vector<D3DCOLOR> pixels = rothmel::test::ReadBackBuffer(device);
    ASSERT_EQ(pixels.size(), 256u * 256u);

    // Iris blue (#3A6A8A) of the left eye (the right one, open, stands 120 pixels further right):
    // within the white's half height of about 8 pixels around row 128.
    int iris = 0, outside = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 190; ++x) {
            const D3DCOLOR c = pixels[static_cast<std::size_t>(y) * 256 + x];
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (b > r + 50 && b > g && b > 90) {
                ++iris;
                if (std::abs(y - 128) > 10)
                    ++outside;
            }
        }
    }
    EXPECT_GT(iris, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(rig2d_testing::FrameworkLogText().find("[FCT][E]"), std::string::npos) << rig2d_testing::FrameworkLogText();

    FacetRenderer::Destroy(renderer);
    FacetRenderer_D3D9::ReleaseShared();
    texture->Release();
    mold->DiscardModel(model);
    FacetMold::Discard(mold);
    D3D_DestroyApplication();
    std::filesystem::remove_all(folder);
}

}  // namespace
