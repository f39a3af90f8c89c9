// The guide drawn through DrawCharacter on the OpenGL backend (under a virtual display), at
// 640, 360 of a 1280 x 720 screen: irises only inside their eye whites, the whole character
// composed once at half opacity, and the same pixels after a device reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/device/d3d_application.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/app/rig2d_view.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_renderer_d3d9.h"
#include "rig2d/demo_guide.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::App;
using Rig2D::Facet::Framework::FacetRenderer;
using Rig2D::Facet::Framework::FacetRenderer_D3D9;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The background. With three equal channels of 128 it passes neither colour test below, so empty
// screen is not taken for an eye.
constexpr D3DCOLOR kGrey = 0xFF808080;

// Takes one 8-bit channel out of an ARGB colour: shift 16 is red, 8 green and 0 blue.
int Channel(D3DCOLOR c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

// Blue must lead red by more than 50 and also beat green; the floor of 90 leaves out dark pixels.
bool IsIrisBlue(D3DCOLOR c)
{
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return b > r + 50 && b > g && b > 90;
}

bool IsEyeWhite(D3DCOLOR c)
{
    return Channel(c, 16) > 220 && Channel(c, 8) > 220 && Channel(c, 0) > 220;
}

class DrawCharacterOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(kWidth, kHeight);
        // Without a usable display the test is skipped. The application is destroyed right here
        // because TearDown, which still runs after a skip, returns early while started_ is false.
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        // Set before the remaining steps, so a failed assertion further down still gets the full
        // teardown.
        started_ = true;
        device_ = d3dApplication->device;
        folder_ = std::filesystem::path(::testing::TempDir()) / ("rig2d_draw_display_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        ASSERT_EQ(rig2d_testing::BuildDemoGuide(folder_), 0);
        rig2d_testing::StartFramework();
        // The renderer type and its device are in place before the guide is loaded.
        FacetRenderer_D3D9::Install();
        FacetRenderer_D3D9::SetDeviceAndMaskSets(1, device_);
        Rig2DView* view = Rig2DContext::Instance()->view.get();
        view->InitializeMatrices(Rig2DScreen{});
        view->CreateSpriteAndShaders(Rig2DScreen{});
        SeedRig2DRandom(1);
        guide_ = new AppModel();
        ASSERT_TRUE(guide_->Load(rothmel::platform::FromHostPath((folder_ / "guide.rigmodel.json").string()), 1));
        guide_->SelectMotionGroup("Idle", 2);
        // One short step puts the started motion into the model's parameters, so the first drawing
        // shows the idle pose.
        guide_->UpdateFrame(0.02);
        // As on the guide stage: the whole guide on the screen at the size its layout gives it,
        // its canvas centre in the middle.
        guide_->positionX = 640.0f;
        guide_->positionY = 360.0f;
    }
    void TearDown() override
    {
        if (!started_)
            return;
        // Order matters: the characters go first, then the context with its view, then the
        // renderer's shared resources, and the device last, since the others were made on it.
        AppRig2DManager* manager = AppRig2DManager::Instance();
        manager->RetireAllModels();
        manager->ProcessReleaseList();
        manager->ProcessReleaseList();
        // Existing gives null when there is no context, as after an early failure in SetUp, where
        // Instance would be the wrong call.
        if (Rig2DContext* context = Rig2DContext::Existing())
            context->view->UnregisterResetHandler();
        Rig2DContext::Destroy();
        FacetRenderer_D3D9::ReleaseShared();
        FacetRenderer::InstallFactory(nullptr);
        FacetRenderer_D3D9::SetDeviceAndMaskSets(1, nullptr);
        D3D_DestroyApplication();
        std::filesystem::remove_all(folder_);
    }

    // Draws one frame over grey and returns its pixels row by row. It does not advance the
    // animation, so two calls in a row show the same pose.
    std::vector<D3DCOLOR> Draw()
    {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
        device_->BeginScene();
        guide_->DrawCharacter();
        device_->EndScene();
        return rothmel::test::ReadBackBuffer(device_);
    }

    // Compares red, green and blue and masks out the alpha byte, as the back buffer's alpha says
    // nothing about what is seen.
    static int CountDiffering(const std::vector<D3DCOLOR>& pixels, D3DCOLOR colour)
    {
        int count = 0;
        for (D3DCOLOR c : pixels)
            count += (c & 0xFFFFFF) != (colour & 0xFFFFFF);
        return count;
    }

    bool started_ = false;
    IDirect3DDevice9Ex* device_ = nullptr;
    std::filesystem::path folder_;
    AppModel* guide_ = nullptr;
};

TEST_F(DrawCharacterOnDisplay, IrisesShowOnlyInsideTheEyeWhites)
{
    // The left eye half closed: its iris reaches above and below the white; the right one open.
    Rig2D::Facet::Framework::FacetModel* model = guide_->ModelOf();
    model->WriteParameter(Rig2D::Facet::Framework::InternName("ParamEyeLOpen"), 0.3f);
    model->WriteParameter(Rig2D::Facet::Framework::InternName("ParamEyeROpen"), 1.0f);
    // Works the shapes out again from the two values just written; without it the drawing would
    // show the eyes of the last update.
    model->Evaluate();
    float headLeft = 0, headTop = 0, headRight = 0, headBottom = 0;
    // Keeps the search to the head, so blue or white pixels elsewhere on the character are not
    // counted as eyes.
    ASSERT_TRUE(guide_->HitAreaScreenRect("Head", headLeft, headTop, headRight, headBottom));
    const std::vector<D3DCOLOR> pixels = Draw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);

    // Each eye's white spans rows; its iris must stay within them. The eyes lie in the head,
    // either side of the screen's middle column.
    const int top = std::max(0, static_cast<int>(headTop)), bottom = std::min(kHeight, static_cast<int>(headBottom) + 1);
    for (const bool left : {true, false}) {
        // The guide stands at x 640, so column 640 divides the two eyes.
        const int from = left ? std::max(0, static_cast<int>(headLeft)) : kWidth / 2;
        const int to = left ? kWidth / 2 : std::min(kWidth, static_cast<int>(headRight) + 1);
        // Both ranges start empty, with top at 720 and bottom at -1. If no white is found, the
        // iris would have to end by row 0, so the check fails instead of passing unnoticed.
        int whiteTop = kHeight, whiteBottom = -1, irisTop = kHeight, irisBottom = -1, iris = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = from; x < to; ++x) {
                const D3DCOLOR c = pixels[static_cast<std::size_t>(y) * kWidth + x];
                if (IsEyeWhite(c)) {
                    whiteTop = std::min(whiteTop, y);
                    whiteBottom = std::max(whiteBottom, y);
                }
                if (IsIrisBlue(c)) {
                    ++iris;
                    irisTop = std::min(irisTop, y);
                    irisBottom = std::max(irisBottom, y);
                }
            }
        }
        SCOPED_TRACE(left ? "left eye" : "right eye");
        // Makes sure an iris was seen at all; the row limits mean nothing for an empty range.
        EXPECT_GT(iris, 20);
        // One row of slack above and below allows for edge pixels that are a blend of two colours.
        EXPECT_GE(irisTop, whiteTop - 1);
        EXPECT_LE(irisBottom, whiteBottom + 1);
        if (left) {
            // Shows that the value 0.3 reached the screen, so the iris really had a narrow white
            // to be cut to.
            EXPECT_LT(whiteBottom - whiteTop, 10) << "the half-closed white";
        }
    }
    EXPECT_EQ(rig2d_testing::FrameworkLogText().find("[FCT][E]"), std::string::npos) << rig2d_testing::FrameworkLogText();
}

TEST_F(DrawCharacterOnDisplay, HalfLayerAlphaDrawsTheCharacterOnceAtHalfOpacity)
{
    const std::vector<D3DCOLOR> opaque = Draw();
    guide_->layerAlpha = 0.5f;
    const std::vector<D3DCOLOR> half = Draw();
    ASSERT_EQ(opaque.size(), static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_EQ(half.size(), opaque.size());
    // Two empty grey pictures would pass the comparison below, so enough of the guide must be
    // visible first.
    ASSERT_GT(CountDiffering(opaque, kGrey), 20000) << "the guide is on the screen";

    // Composed once, every pixel lies half way between the opaque picture and the background;
    // parts drawn one by one at half opacity would let the parts beneath show through.
    int wrong = 0;
    std::size_t firstWrong = 0;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        for (const int shift : {16, 8, 0}) {
            // For an opaque channel of 200 over the grey of 128 this is 164, and values from 161
            // to 167 pass.
            const int expected = (Channel(opaque[i], shift) + Channel(kGrey, shift)) / 2;
            if (std::abs(Channel(half[i], shift) - expected) > 3) {
                if (wrong == 0)
                    firstWrong = i;
                ++wrong;
                // One wrong channel is enough, so wrong counts pixels and not channels.
                break;
            }
        }
    }
    // The index is turned back into column and row: 1290 is (10, 1). With no wrong pixel
    // firstWrong is 0, which is still a valid index for the message.
    EXPECT_EQ(wrong, 0) << "first at (" << firstWrong % kWidth << ", " << firstWrong / kWidth << "): opaque "
                        << std::hex << opaque[firstWrong] << ", half " << half[firstWrong];
}

TEST_F(DrawCharacterOnDisplay, TheSameFrameAfterADeviceResetGivesTheSamePixels)
{
    const std::vector<D3DCOLOR> before = Draw();
    // The reset falls between two drawings of the same pose, so whatever the renderer and view
    // lose with it must be back before the second one.
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    const std::vector<D3DCOLOR> after = Draw();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_GT(CountDiffering(before, kGrey), 20000) << "the guide is on the screen";
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
