// Model figures: where a model shown at a screen pixel stands and how large it is, its lean by
// screen height, its fallback animations, its fade, and the HUD mode it switches while it lives.
#include "presentation/interface/model_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

#include "base/file_names.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/recording_device.h"
#include "framework/render_param.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "platform/fs.h"
#include "presentation/interface/facade.h"
#include "tests/presentation/interface/interface_fixture.h"

namespace rothmel::Interface {
namespace {

constexpr float kFigureDegree = std::numbers::pi_v<float> / 180.0f;

// Scale 2 is chosen so that the record's scale shows in the placement test, where the expected
// size is 2 * 0.75 = 1.5.
actorinf_t walker_record()
{
    actorinf_t record = interface_test::interface_record(50, 'M');
    std::memcpy(record.model_name, "walker", 6);
    record.folder_value = 0.0f;
    record.scale = 2.0f;
    return record;
}

// A camera 20 units behind and 10 above the origin, looking at it, over a window of that size.
camera_view_t figure_camera(std::uint32_t width, std::uint32_t height)
{
    camera_view_t view;
    view.viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    const D3DXVECTOR3 eye(0.0f, 10.0f, -20.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view.view_matrix, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&view.projection_matrix, 0.8f,
                               static_cast<float>(width) / static_cast<float>(height), 1.0f, 100.0f);
    return view;
}

// The identity world matrix means the point is already in world space. The result holds window
// pixels in x and y and the depth between 0 and 1 in z.
D3DXVECTOR3 figure_project(const camera_view_t& view, const D3DXVECTOR3& point)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 out;
    D3DXVec3Project(&out, &point, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    return out;
}

// Vectors are rows here, so the first row is the image of the model's x axis. Its length is the
// uniform scale, whatever rotation is mixed in.
float figure_scale_of(const D3DXMATRIX& m)
{
    return std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
}

// The lean runs linearly from -35 degrees at the top to -5 at the bottom: y 380 between 20 and 740
// is (380 - 20) / 720 = 0.5 of the way, which gives -20. The last case has equal top and bottom,
// where that division has no answer, and must give the bottom's -5.
TEST(ModelFigure, LeansBackMoreTheHigherItStands)
{
    struct tilt_case_t {
        float y, top, bottom, degrees;
    };
    for (const tilt_case_t& c : {tilt_case_t{20.0f, 20.0f, 740.0f, -35.0f}, tilt_case_t{740.0f, 20.0f, 740.0f, -5.0f},
                                 tilt_case_t{380.0f, 20.0f, 740.0f, -20.0f}, tilt_case_t{50.0f, 7.0f, 7.0f, -5.0f}})
        EXPECT_NEAR(model_figure_tilt(c.y, c.top, c.bottom), c.degrees * kFigureDegree, 1e-5f) << c.y;
}

// Projects the matrix's own translation back to the screen instead of comparing it with fixed
// coordinates, so the test holds for each window size. The tilt stays 0 because only place and
// scale are checked.
TEST(ModelFigure, StandsUnderItsPixelAndMeasuresSixtyFourPixelsOnTheGround)
{
    struct placement_case_t {
        std::uint32_t width, height;
        float pixel_scale;
        D3DXVECTOR3 measured_along;  // where the 64-pixel step lies from the foot on the ground
        float dx, dy;                // and where it shows on the screen
    };
    // A wide window measures sideways, a narrower one upwards (farther away on the ground).
    for (const placement_case_t& c :
         {placement_case_t{1280, 720, 1.0f, {0.0f, 0.0f, 1.0f}, 0.0f, -64.0f},
          placement_case_t{1280, 720, 2.0f, {0.0f, 0.0f, 1.0f}, 0.0f, -128.0f},
          placement_case_t{1920, 800, 1.0f, {-1.0f, 0.0f, 0.0f}, -64.0f, 0.0f}}) {
        const camera_view_t view = figure_camera(c.width, c.height);
        // On the middle column the upward step lies straight ahead on the ground.
        const float x = c.width * 0.5f, y = c.height * 0.5f + 40.0f, size = 1.5f;
        const D3DXMATRIX world = model_figure_matrix(view, x, y, 0.0f, size, c.pixel_scale);
        const D3DXVECTOR3 foot(world._41, world._42, world._43);
        const D3DXVECTOR3 shown = figure_project(view, foot);
        EXPECT_NEAR(shown.x, x, 0.05f);
        EXPECT_NEAR(shown.y, y, 0.05f);
        // Depth 0.9 fixes the distance from the camera: with planes at 1 and 100 it lies about
        // 9.17 units ahead, since 100/99 * (1 - 1/9.17) is about 0.9.
        EXPECT_NEAR(shown.z, 0.9f, 1e-4f);
        // Undoes the size and the pixel scale to get back the measured length in world units. With
        // pixel scale 2 and size 1.5 the matrix scale is 0.75 of that length, and that length
        // covers 128 pixels.
        const float length = figure_scale_of(world) * c.pixel_scale / size;
        // A zero length would put the step on the foot itself, so the checks below would tell
        // nothing about the measure.
        ASSERT_GT(length, 0.0f);
        const D3DXVECTOR3 step = figure_project(view, foot + c.measured_along * length);
        EXPECT_NEAR(step.x, x + c.dx, 0.1f) << c.width;
        EXPECT_NEAR(step.y, y + c.dy, 0.1f) << c.width;
    }
}

// Builds the expected rotation from its three parts and compares all nine elements, which also
// catches a mirrored or transposed axis that a check of the up direction alone could miss.
TEST(ModelFigure, FacesTheCameraTurnedAndLeaned)
{
    const camera_view_t view = figure_camera(1280, 720);
    const float tilt = -20.0f * kFigureDegree;
    const D3DXMATRIX world = model_figure_matrix(view, 640.0f, 360.0f, tilt, 1.0f, 1.0f);
    // The scale depends on the camera distance, so it is divided out below and only the rotation
    // is compared.
    const float k = figure_scale_of(world);
    // The model's up axis after the lean, seen from the camera: it leans back by the tilt beyond
    // the camera's own pitch, and the 45° turn keeps it upright.
    D3DXMATRIX expected_turn, turn, lean, camera, orient;
    D3DXMatrixRotationY(&turn, std::numbers::pi_v<float> / 4.0f);
    D3DXMatrixRotationX(&lean, tilt);
    // The inverse of the view matrix is the camera's own placement in the world. Its translation
    // is cleared next because only the orientation belongs in the product.
    D3DXMatrixInverse(&camera, nullptr, &view.view_matrix);
    orient = camera;
    orient._41 = orient._42 = orient._43 = 0.0f;
    // With row vectors the leftmost matrix acts first: the model turns about its own y axis, then
    // leans, then takes the camera's orientation. Another order would tip the axis it turns about.
    expected_turn = turn * lean * orient;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(world.m[row][col] / k, expected_turn.m[row][col], 1e-4f) << row << "," << col;
}

class ModelFigureShape : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped, so missing demo data shows as one clear
    // message and not as a row of failed model checks.
    void SetUp() override
    {
        const std::filesystem::path stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        ASSERT_TRUE(std::filesystem::exists(stage / "mesh/enemy/walker.x")) << "the demo data is not built";
        platform::SetProgramFolder(platform::FromHostPath(stage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    }
    // The program folder is shared by the whole process, so it is emptied again for the tests that
    // follow.
    void TearDown() override { platform::SetProgramFolder(u""); }

    // Built before SetUp and destroyed after TearDown, so it outlives the shapes, which are locals
    // of the test bodies.
    test::recording_device_t device_;
};

TEST_F(ModelFigureShape, AModelWithoutStandingAnimationsIsShownAndEachMissingOneLogged)
{
    ::testing::internal::CaptureStderr();
    // Only the constructor runs between the two capture calls, so the messages looked for below
    // must come from loading.
    model_shape_t shape(walker_record());
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(shape.model(), nullptr);
    // The closing quote is part of each search text, so a longer motion name that merely begins
    // the same way does not match.
    for (const char* motion : {":STAND\"", ":MOVE\"", ":STOP\""})
        EXPECT_NE(log.find(motion), std::string::npos) << log;

    // Values outside 0 to 1 are clamped before they become a byte; without that, 1.2 would give
    // 306 and wrap round.
    shape.set_alpha(1.2);
    EXPECT_EQ(shape.alpha(), 255);
    shape.set_alpha(-0.1);
    EXPECT_EQ(shape.alpha(), 0);
}

TEST_F(ModelFigureShape, PreparingPlacesTheModelAndFadesItsContainersOnlyOnChange)
{
    model_shape_t shape(walker_record());
    ASSERT_NE(shape.model(), nullptr);
    shape.set_position(700.0f, 400.0f);
    shape.set_scale(1.0f);
    shape.set_alpha(0.5);
    const camera_view_t view = figure_camera(1280, 720);
    render::param_t param;
    param.view = &view;
    shape.prepare(param);
    const D3DXMATRIX expected = model_figure_matrix(view, 700.0f, 400.0f, shape.tilt(), 2.0f * 0.75f, 1.0f);
    EXPECT_TRUE(shape.world() == expected);
    EXPECT_TRUE(shape.model()->baseMatrix == expected);
    D3DMesh* skin = nullptr;
    // The lambda captures nothing, so the container it finds travels out through the untyped
    // pointer to skin.
    shape.model()->ForEachMeshContainer(
        shape.model()->frameRoot,
        [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
            *static_cast<D3DMesh**>(out) = container;
            return false;
        },
        &skin);
    ASSERT_NE(skin, nullptr);
    // 0.5 * 255 is 127.5, so the alpha is rounded to 128 and not cut to 127.
    EXPECT_EQ(skin->alpha, 128u);

    // The flag is cleared by hand so that the second prepare, with the same view and placement,
    // would be caught setting it again.
    shape.model()->flags &= ~kObjectTransformChanged;
    shape.prepare(param);
    EXPECT_EQ(shape.model()->flags & kObjectTransformChanged, 0u) << "an unchanged placement is not applied again";
}

// The shape leans by the full logical screen, from 0 to kLogicalScreenHeight, and the tilt is up
// to date right after set_position, before any prepare.
TEST_F(ModelFigureShape, TheScreenTopAndBottomLeanTheFigureDifferently)
{
    model_shape_t shape(walker_record());
    shape.set_position(100.0f, 0.0f);
    EXPECT_NEAR(shape.tilt(), -35.0f * kFigureDegree, 1e-5f);
    shape.set_position(100.0f, kLogicalScreenHeight);
    EXPECT_NEAR(shape.tilt(), -5.0f * kFigureDegree, 1e-5f);
}

class ModelFigureHud : public interface_test::InterfaceFixture {};

// A model record whose file is missing still makes a figure (showing nothing).
TEST_F(ModelFigureHud, AFigureForTheFacadeShowsTheHudsPlainModeWhileItLives)
{
    actorinf_t record = interface_test::interface_record(50, 'M');
    std::memcpy(record.model_name, "missing", 7);
    folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{record}));
    struct mode_case_t {
        std::int32_t before;
        std::int32_t during;
    };
    // Mode 2 gives way to 1 while the figure lives and comes back when it is destroyed; modes 3
    // and 1 stay as they are throughout.
    for (const mode_case_t& c : {mode_case_t{2, 1}, mode_case_t{3, 3}, mode_case_t{1, 1}}) {
        std::int32_t mode = c.before;
        implement_->cockpit->get_mode = [&] { return mode; };
        implement_->cockpit->set_mode = [&](std::int32_t m) { mode = m; };
        auto figure = interface_t::load_puppet(*core_, &layer_, facade_.get(), 50, D3DXVECTOR2{}, 1.0f, 0, 1.0);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(mode, c.during) << c.before;
        figure.reset();
        EXPECT_EQ(mode, c.before);
    }
    // Both hooks hold a reference to the loop's local mode, which is gone by now, so they are
    // removed before another figure is made.
    implement_->cockpit->get_mode = nullptr;
    implement_->cockpit->set_mode = nullptr;
    EXPECT_NE(interface_t::load_puppet(*core_, &layer_, nullptr, 50, D3DXVECTOR2{}, 1.0f, 0, 1.0), nullptr)
        << "without a facade the HUD is left alone";
}

}  // namespace
}  // namespace rothmel::Interface
