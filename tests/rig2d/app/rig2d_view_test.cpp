// The view, the composite sprite and drawing on the recording device with the guide: matrices of
// a 1280 x 720 screen, the sprite following a screen change, placement, hit rectangles, the
// states a draw leaves, composition at the layer opacity, and a device reset with three
// characters.
#include "graphics/graphics_test_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

#include <unistd.h>

#include "graphics/device/d3d_application.h"
#include "platform/fs.h"
#include "platform/gfx/effect_source.h"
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

// A point through a row-major matrix as a row vector.
std::pair<float, float> Map(const float* m, float x, float y)
{
    // The point has z 0 and w 1, so the third row plays no part and the fourth is added as the
    // translation.
    return {x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]};
}

TEST(MultiplyMatrix, AppliesTheFirstAfterTheSecondAndMayWriteOverEitherInput)
{
    // Unequal factors and a translation make the order visible: (1, 1) is moved to (6, 8) and then
    // scaled to (12, 24). Scaling first would give (7, 10).
    const float scale[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1};
    float result[16];
    MultiplyMatrix(scale, move, result);
    EXPECT_EQ(Map(result, 1, 1), std::make_pair(12.0f, 24.0f));
    float inPlace[16];
    std::memcpy(inPlace, move, sizeof inPlace);
    // The output is the second input here and the first input further down. Writing elements
    // before all of them are computed would corrupt the rest, so both cases must match the
    // separate result bit for bit.
    MultiplyMatrix(scale, inPlace, inPlace);
    EXPECT_EQ(std::memcmp(inPlace, result, sizeof result), 0);
    std::memcpy(inPlace, scale, sizeof inPlace);
    MultiplyMatrix(inPlace, move, inPlace);
    EXPECT_EQ(std::memcmp(inPlace, result, sizeof result), 0);
}

TEST(Rig2DViewMatrices, AWholeScreenOf1280By720)
{
    Rig2DView view;
    view.InitializeMatrices(Rig2DScreen{});
    EXPECT_FLOAT_EQ(view.viewMatrix.AreaLeft(), -1.0f);
    EXPECT_FLOAT_EQ(view.viewMatrix.AreaRight(), 1.0f);
    // The view is 2 wide, and its half height is 720 / 1280 = 0.5625, which keeps its units
    // square.
    EXPECT_FLOAT_EQ(view.viewMatrix.AreaBottom(), -0.5625f);
    EXPECT_FLOAT_EQ(view.viewMatrix.AreaTop(), 0.5625f);
    const auto centre = Map(view.deviceToScreen.Values(), 640, 360);
    EXPECT_FLOAT_EQ(centre.first, 0.0f);
    EXPECT_FLOAT_EQ(centre.second, 0.0f);
    // Device y runs down and view y runs up, so pixel (0, 0) lands at the left and top edges.
    const auto corner = Map(view.deviceToScreen.Values(), 0, 0);
    EXPECT_FLOAT_EQ(corner.first, -1.0f);
    EXPECT_FLOAT_EQ(corner.second, 0.5625f);
}

TEST(Rig2DViewMatrices, TheCompositeSpriteFollowsAScreenChange)
{
    Rig2DView view;
    view.InitializeMatrices(Rig2DScreen{});
    // The sprite starts with the default viewport, so the values checked below can only come from
    // the second InitializeMatrices.
    view.compositeSprite = std::make_unique<CompositeSprite>(Rig2DScreen{}.viewport);
    // A letterboxed full screen: the letterbox 40 pixels down a 1280 x 800 back buffer.
    Rig2DScreen letterboxed;
    letterboxed.viewport = {0, 40, 1280, 760};
    letterboxed.targetHeight = 800.0f;
    view.InitializeMatrices(letterboxed);
    const CompositeSprite::Metrics expected = CompositeSprite::MetricsOf(letterboxed);
    EXPECT_FLOAT_EQ(view.spriteMetrics.yShift, expected.yShift);
    // Half of the 800-pixel back buffer, not of the 720-pixel letterbox.
    EXPECT_FLOAT_EQ(view.spriteMetrics.halfHeight, 400.0f);
    // The letterbox runs from 40 to 760, so its centre at 400 is the centre of the back buffer and
    // no shift is left.
    EXPECT_FLOAT_EQ(view.spriteMetrics.yShift, 0.0f);
    EXPECT_FLOAT_EQ(view.compositeSprite->top, 40.0f);
    EXPECT_FLOAT_EQ(view.compositeSprite->bottom, 760.0f);
}

TEST(CompositeSprite, CoversTheClipSpaceOfA1280By720Screen)
{
    const CompositeSprite sprite(Rig2DScreen{}.viewport);
    const auto corners = sprite.Corners(CompositeSprite::MetricsOf(Rig2DScreen{}), 1280, 720);
    // Corner 0 is bottom left and corner 3 top right. The tolerance is a little over one pixel
    // across (2 / 1280) and less than one down (2 / 720).
    EXPECT_NEAR(corners[0].x, -1.0f, 0.002f);
    EXPECT_NEAR(corners[0].y, -1.0f, 0.002f);
    EXPECT_NEAR(corners[3].x, 1.0f, 0.002f);
    EXPECT_NEAR(corners[3].y, 1.0f, 0.002f);
    EXPECT_EQ(corners[0].v, 0.0f);
    EXPECT_EQ(corners[3].u, 1.0f);
}

// One screen for the parameterized sprite test; the name becomes the suffix of the test's name.
struct SpriteScreenCase {
    const char* name;
    Rig2DScreen screen;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SpriteScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

// The viewport is given in back buffer pixels as left, top, right, bottom.
Rig2DScreen ScreenOf(float width, float height, RECT viewport, double scale)
{
    Rig2DScreen screen;
    screen.targetWidth = width;
    screen.targetHeight = height;
    screen.viewport = viewport;
    screen.scale = scale;
    return screen;
}

class CompositeSpriteOnScreens : public ::testing::TestWithParam<SpriteScreenCase> {};

// The frame covers the letterbox and nothing else: its corners are the viewport's in the clip
// space of the back buffer (y up), to within a pixel, at every screen scale.
TEST_P(CompositeSpriteOnScreens, CoversTheViewportOfTheBackBuffer)
{
    const Rig2DScreen& screen = GetParam().screen;
    const CompositeSprite sprite(screen.viewport);
    const auto corners = sprite.Corners(CompositeSprite::MetricsOf(screen), screen.targetWidth, screen.targetHeight);
    const float w = screen.targetWidth, h = screen.targetHeight;
    const RECT& v = screen.viewport;
    // Pixels 0 to w map to -1 to 1. The pillarboxed screen has 160 of 1600 on the left, which
    // gives -0.8, and 1440 on the right, which gives 0.8.
    const float left = 2.0f * v.left / w - 1.0f, right = 2.0f * v.right / w - 1.0f;
    // The same with y turned over: a top of 75 in a height of 600 gives 0.75, and a bottom of 525
    // gives -0.75.
    const float top = 1.0f - 2.0f * v.top / h, bottom = 1.0f - 2.0f * v.bottom / h;
    // Clip space is 2 units wide and high, so one pixel is 2 over the size.
    const float pixelX = 2.0f / w, pixelY = 2.0f / h;
    EXPECT_NEAR(corners[0].x, left, pixelX);
    EXPECT_NEAR(corners[2].x, left, pixelX);
    EXPECT_NEAR(corners[1].x, right, pixelX);
    EXPECT_NEAR(corners[3].x, right, pixelX);
    // v 0 lies at the letterbox's bottom edge, v 1 at its top.
    EXPECT_NEAR(corners[0].y, bottom, pixelY);
    EXPECT_NEAR(corners[1].y, bottom, pixelY);
    EXPECT_NEAR(corners[2].y, top, pixelY);
    EXPECT_NEAR(corners[3].y, top, pixelY);
}

// The cases vary size, scale and bars separately and then together, so a mistake in one of them
// does not hide behind another.
INSTANTIATE_TEST_SUITE_P(
    Screens, CompositeSpriteOnScreens,
    ::testing::Values(SpriteScreenCase{"Native", Rig2DScreen{}},
                      SpriteScreenCase{"ScaleThreeQuarters", ScreenOf(960, 540, {0, 0, 960, 540}, 0.75)},
                      SpriteScreenCase{"ScaleOneAndAHalf", ScreenOf(1920, 1080, {0, 0, 1920, 1080}, 1.5)},
                      SpriteScreenCase{"LetterboxedAtScaleOne", ScreenOf(1280, 800, {0, 40, 1280, 760}, 1.0)},
                      SpriteScreenCase{"PillarboxedAtScaleOne", ScreenOf(1600, 720, {160, 0, 1440, 720}, 1.0)},
                      SpriteScreenCase{"LetterboxedAndScaled", ScreenOf(800, 600, {0, 75, 800, 525}, 0.625)}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a device that records its draws, the framework with the D3D9 renderer, and a
// view ready to compose. The guide's files are built once for each suite, since tests only read
// them.
class Rig2DDrawTest : public rothmel::test::application_test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("rig2d_view_test_" + std::to_string(::getpid())));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(*folder);
        ASSERT_EQ(rig2d_testing::BuildDemoGuide(*folder), 0);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    void SetUp() override
    {
        application_test::SetUp();
        rig2d_testing::StartFramework();
        Rig2D::Facet::Framework::FacetRenderer_D3D9::Install();
        // Needs the device that the base SetUp made, and has to come before models that create
        // renderers.
        Rig2D::Facet::Framework::FacetRenderer_D3D9::SetDeviceAndMaskSets(1, device());
        // Borrowed: the context owns the view, so this pointer is dead once TearDown destroys the
        // context.
        view_ = Rig2DContext::Instance()->view.get();
        view_->InitializeMatrices(Rig2DScreen{});
        view_->CreateSpriteAndShaders(Rig2DScreen{});
    }
    // Takes things down in reverse: models first, then the context with its view, then the
    // renderer's shared data, and the device last, because the others hold resources made on it.
    void TearDown() override
    {
        AppRig2DManager* manager = AppRig2DManager::Instance();
        manager->RetireAllModels();
        manager->ProcessReleaseList();
        manager->ProcessReleaseList();
        Rig2DContext::Destroy();
        Rig2D::Facet::Framework::FacetRenderer_D3D9::ReleaseShared();
        // Later tests make their renderers as they found them, without this device.
        Rig2D::Facet::Framework::FacetRenderer::InstallFactory(nullptr);
        Rig2D::Facet::Framework::FacetRenderer_D3D9::SetDeviceAndMaskSets(1, nullptr);
        application_test::TearDown();
    }

    AppModel* Guide()
    {
        auto* model = new AppModel();
        // EXPECT and not ASSERT, because ASSERT can only leave a function that returns void.
        EXPECT_TRUE(model->Load(rothmel::platform::FromHostPath((*folder / "guide.rigmodel.json").string()), 1));
        model->SelectMotionGroup("Idle", 2);
        // One frame is run here, so that tests start from an updated pose.
        model->UpdateFrame(0.02);
        return model;
    }

    static std::filesystem::path* folder;
    Rig2DView* view_ = nullptr;
};

std::filesystem::path* Rig2DDrawTest::folder = nullptr;

// Position in pixels of the logical screen and rotation in radians, with the expected results in
// view units.
struct PlacementCase {
    const char* name;
    float positionX, positionY, rotation;
    // Where the placement's origin and its point (0.1, 0) land in view space.
    float originX, originY, pointX, pointY;
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

// Inherits the suite set-up as well, so the guide is built again for this suite.
class PlacementTest : public Rig2DDrawTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesTheOriginOnTheLogicalScreen)
{
    AppModel* model = Guide();
    // Drops the placement that loading gave the model, so that the fields set below alone decide
    // the result.
    model->PlacementOf()->MakeIdentity();
    model->positionX = GetParam().positionX;
    model->positionY = GetParam().positionY;
    model->rotation = GetParam().rotation;
    float matrix[16];
    model->PlacementMatrix(matrix);
    // View x is positionX / 640 - 1 and view y is 0.5625 - positionY / 640, so (640, 360) gives
    // (0, 0). The second point shows the turn: after a quarter turn, (0.1, 0) lies at (0, 0.1),
    // which is counter-clockwise with y up.
    const auto origin = Map(matrix, 0, 0);
    const auto point = Map(matrix, 0.1f, 0);
    EXPECT_NEAR(origin.first, GetParam().originX, 1e-5f);
    EXPECT_NEAR(origin.second, GetParam().originY, 1e-5f);
    EXPECT_NEAR(point.first, GetParam().pointX, 1e-5f);
    EXPECT_NEAR(point.second, GetParam().pointY, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Fields, PlacementTest,
                         ::testing::Values(PlacementCase{"DefaultsAtTheTopLeft", 0, 0, 0, -1, 0.5625f, -0.9f, 0.5625f},
                                           PlacementCase{"CentreOfTheScreen", 640, 360, 0, 0, 0, 0.1f, 0},
                                           PlacementCase{"QuarterTurnCounterClockwise", 640, 360,
                                                         std::numbers::pi_v<float> / 2, 0, 0, 0, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where every drawable of the character lies, in pixels of the 1280 x 720 logical screen.
struct ScreenBox {
    // Starts inside out, so the first point sets all four sides. The upper sides need lowest(),
    // since min() of a float is the smallest positive value.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
};

// Takes each vertex through the placement into view space and from there to pixels, and returns
// the box around them. A model without vertices would leave the box inside out.
ScreenBox FigureOnScreen(AppModel& model, const Rig2DView& view)
{
    float matrix[16];
    model.PlacementMatrix(matrix);
    const float w = 2.0f * std::fabs(view.viewMatrix.AreaRight());
    // Negative to turn y over: a view y of 0.5625 divided by -1.125 is -0.5, which ends at pixel
    // row 0.
    const float h = -2.0f * std::fabs(view.viewMatrix.AreaBottom());
    Rig2D::Facet::Framework::FacetModel& core = *model.ModelOf();
    ScreenBox box;
    for (std::int32_t d = 0; d < core.DrawableTotal(); ++d) {
        // Positions are x and y pairs in one float array, hence the 2 * v.
        const float* positions = core.DrawablePositions(d);
        for (std::int32_t v = 0; v < core.DrawableVertexTotal(d); ++v) {
            const auto [x, y] = Map(matrix, positions[2 * v], positions[2 * v + 1]);
            const float px = (x / w + 0.5f) * 1280.0f, py = (y / h + 0.5f) * 720.0f;
            box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
        }
    }
    return box;
}

// The opening stands the guide in the scene's slot 5 (three quarters across, 0.45 down, row
// scale 0.8): its layout makes it as tall there as its picture stand, whole on the screen and
// standing on the message window's top line (190 pixels above the bottom), above the window's
// text and button bar.
TEST_F(Rig2DDrawTest, TheGuideInItsSceneSlotStandsWholeAboveTheMessageWindow)
{
    AppModel* model = Guide();
    // 960 is three quarters of 1280, and the 324 below is 0.45 of 720.
    model->positionX = 960.0f;
    model->positionY = 324.0f;
    model->scaleX = model->scaleY = 0.8f;
    // Everywhere its idle motion takes it over a few seconds.
    ScreenBox box;
    // Covers 10 s of motion in steps of 0.1 s. The box gathers the extremes of these frames, so
    // the edge checks below hold for each of them.
    for (int step = 0; step < 100; ++step) {
        model->UpdateFrame(0.1);
        const ScreenBox now = FigureOnScreen(*model, *view_);
        box = {std::min(box.left, now.left), std::min(box.top, now.top), std::max(box.right, now.right),
               std::max(box.bottom, now.bottom)};
    }
    EXPECT_GT(box.left, 640.0f) << "right of the middle, beside the heroine";
    EXPECT_LT(box.right, 1280.0f);
    EXPECT_GT(box.top, 0.0f);
    // The window's top line lies at 530.
    EXPECT_LT(box.bottom, 720.0f - 190.0f);
    // The picture would be 416 pixels tall at row scale 0.8; 85 percent of that, about 354, is the
    // least accepted.
    EXPECT_GT(box.bottom - box.top, 0.8f * 520.0f * 0.85f) << "about the height of the guide's 520-pixel picture";
}

TEST_F(Rig2DDrawTest, TheHeadRectangleCoversTheHeadAndFollowsTheAreaAdjustments)
{
    AppModel* model = Guide();
    model->positionX = 640;
    model->positionY = 360;
    float left = 0, top = 0, right = 0, bottom = 0;
    // An assertion, because the comparisons below mean nothing if the area was not found and the
    // four values stayed 0.
    ASSERT_TRUE(model->HitAreaScreenRect("Head", left, top, right, bottom));
    EXPECT_LT(left, right);
    EXPECT_LT(top, bottom);
    // The guide's canvas centre sits at the screen centre; the head is above it.
    EXPECT_LT(bottom, 360.0f);
    EXPECT_LT(left, 640.0f);
    EXPECT_GT(right, 640.0f);
    float lanternLeft = 0, lanternTop = 0, lanternRight = 0, lanternBottom = 0;
    ASSERT_TRUE(model->HitAreaScreenRect("Lantern", lanternLeft, lanternTop, lanternRight, lanternBottom));
    // A name that is not among the guide's hit areas fails instead of giving an empty rectangle.
    EXPECT_FALSE(model->HitAreaScreenRect("Tail", left, top, right, bottom));
    // A half transparent character cannot be hit: after the next update even the head, found
    // above, gives no rectangle.
    model->layerAlpha = 0.5f;
    model->UpdateFrame(0.02);
    EXPECT_FALSE(model->HitAreaScreenRect("Head", left, top, right, bottom));
    EXPECT_FALSE(model->HitAreaContains("Head", 0, 0));
}

TEST_F(Rig2DDrawTest, ADrawComposesTheFrameAtTheLayerOpacityAndLeavesTheStatesAsBefore)
{
    AppModel* model = Guide();
    model->positionX = 640;
    model->positionY = 360;
    model->layerAlpha = 0.5f;
    // These values are set so that the checks at the end can tell whether the draw put them back.
    device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device()->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    device()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    // Drops what loading and set-up recorded, so the list holds this draw alone.
    log().Clear();
    device()->BeginScene();
    model->DrawCharacter();
    device()->EndScene();

    // At least one draw of the character into the shared frame and one that composes the frame
    // onto the screen. The composite comes last.
    ASSERT_GE(log().draws.size(), 2u);
    const auto& composite = log().draws.back();
    ASSERT_NE(composite.call.pass, nullptr);
    EXPECT_EQ(composite.call.pass->fragmentName, "PixelNormal");
    // Two triangles for the sprite's four corners.
    EXPECT_EQ(composite.call.primitiveCount, 2u);
    EXPECT_EQ(composite.textures[0], view_->sharedFrame.texture);
    // The draw does change this state: it clamps here, while WRAP was set before and has to be
    // back afterwards.
    EXPECT_EQ(composite.sampler[0][D3DSAMP_ADDRESSU], static_cast<std::uint32_t>(D3DTADDRESS_CLAMP));
    for (const auto& param : *composite.call.pass->params) {
        if (param.name == "baseColor") {
            float colour[4];
            std::memcpy(colour, param.value.data(), sizeof colour);
            // The layer opacity travels in the fourth component of baseColor, so a layerAlpha of
            // 0.5 arrives unchanged.
            EXPECT_FLOAT_EQ(colour[3], 0.5f);
        }
    }
    // The character itself went into the frame, opaque.
    for (std::size_t i = 0; i + 1 < log().draws.size(); ++i)
        EXPECT_NE(log().draws[i].renderTargets[0], composite.renderTargets[0]);

    // Each state is read back from the device, not from the log, since what counts is what the
    // next user of the device finds.
    DWORD value = 0;
    device()->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
    device()->GetSamplerState(1, D3DSAMP_MIPFILTER, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_POINT));
    device()->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));
    device()->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    device()->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
}

// At opacity 0 nothing is recorded, so the shared frame is not drawn into either.
TEST_F(Rig2DDrawTest, ATransparentCharacterIsNotDrawn)
{
    AppModel* model = Guide();
    model->layerAlpha = 0.0f;
    log().Clear();
    model->DrawCharacter();
    EXPECT_TRUE(log().draws.empty());
}

TEST_F(Rig2DDrawTest, ADeviceResetRebuildsRenderersAndTexturesWithOneHandler)
{
    AppModel* models[3] = {Guide(), Guide(), Guide()};
    // The braces above are evaluated from left to right, so this is the key of the model loaded
    // last. The keys after the reset have to be greater still, which shows that the textures were
    // made anew.
    const std::uint64_t firstKey = models[2]->TextureKeys().at(0);
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    // The handler serves each of the models, not just the one loaded first or last.
    for (AppModel* model : models) {
        EXPECT_NE(model->RendererOf(), nullptr);
        ASSERT_EQ(model->TextureKeys().size(), 1u);
        EXPECT_GT(model->TextureKeys()[0], firstKey);
    }
    EXPECT_NE(view_->compositeEffect, nullptr);
    EXPECT_NE(view_->compositeSprite, nullptr);
    // The removal reports how many handlers it took out: 1 and then 0, so neither three models nor
    // the reset added a second one.
    EXPECT_EQ(D3D_RemoveResetCallback(OnRig2DDeviceReset, view_), 1);
    EXPECT_EQ(D3D_RemoveResetCallback(OnRig2DDeviceReset, view_), 0);
    view_->UnregisterResetHandler();
    log().Clear();
    // Drawing again shows that the rebuilt renderer, textures and composite work together.
    models[0]->DrawCharacter();
    EXPECT_GE(log().draws.size(), 2u);
}

}  // namespace
