// The camp's figure layer on a recording device: the barn's background picture covers the back
// buffer behind the figures, a missing picture leaves only the figures, and the figures are seen
// through the layer's own fixed camera, set by tuning values within sound limits.
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "camp/camp_io.h"
#include "framework/camera.h"
#include "framework/draw_bone.h"
#include "framework/field_setting.h"
#include "framework/layer3d.h"
#include "framework/recording_device.h"
#include "platform/image/image.h"
#include "tests/camp/camp_fixture.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/game_reset.h"

namespace rothmel::test {
namespace {

class FigureHolder : public camp_fixture {
protected:
    FigureHolder() { ResetGameData(); }
    ~FigureHolder() override { ResetGameData(); }

    // bmp\<name>.png of the data folder (the name may hold a folder), 200 x 100 of one colour.
    static void write_picture(const std::string& name)
    {
        std::u16string root = GetDataRoot();
        for (char16_t& c : root)
            if (c == u'\\') c = u'/';
        const std::string file = std::string(root.begin(), root.end()) + "bmp/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        const std::vector<std::uint32_t> pixels(200u * 100u, 0xff336699u);
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(image::EncodeImage(image::file_format::png, pixels.data(), 200 * 4, 200, 100, bytes, error)) << error;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The figure layer of a camp opened for the facility.
    core::has_3d_t* open_layer(std::shared_ptr<camp::facilitator_t> facility)
    {
        system = open(std::move(facility), io);
        return io->get_3d_layer();
    }
    // The draw calls of the camp's drawing at the holder's order.
    std::vector<std::string> draw_holder()
    {
        device.log().Clear();
        draw::context_t context;
        system->draw_nodes.visit_sorted_range(context, camp::camp_io_t::kHolderOrder, camp::camp_io_t::kHolderOrder);
        return device.calls({"DrawPrimitiveUP"});
    }
    void close_camp()
    {
        top_menu()->close_all();
        for (int frame = 0; frame < 600 && step_camp(); ++frame) {}
    }

    data_folder_t folder;
    recording_device_t device;
    std::shared_ptr<camp::camp_io_t> io = std::make_shared<camp::camp_io_t>();
    camp::system_t* system = nullptr;
};

// The barn names its picture as the scenes name their backgrounds: from the folder "visual".
TEST_F(FigureHolder, TheBarnsPictureCoversTheBackBufferBehindTheFigures)
{
    write_picture("visual/stable");
    core::has_3d_t* layer = open_layer(std::make_shared<camp::barn_t>(u"stable"));
    ASSERT_NE(layer, nullptr);
    const auto quad = io->figure_background();
    ASSERT_TRUE(quad.has_value());
    const float corners[4][2] = {{-0.5f, -0.5f}, {1279.5f, -0.5f}, {1279.5f, 719.5f}, {-0.5f, 719.5f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ((*quad)[i].x, corners[i][0]) << "corner " << i;
        EXPECT_FLOAT_EQ((*quad)[i].y, corners[i][1]) << "corner " << i;
        EXPECT_FLOAT_EQ((*quad)[i].rhw, 1.0f);
        EXPECT_EQ((*quad)[i].colour, 0xffffffffu);
    }
    // The texture coordinates reach the picture's edge inside its texture.
    EXPECT_FLOAT_EQ((*quad)[0].u, 0.0f);
    EXPECT_GT((*quad)[2].u, 0.0f);
    EXPECT_LE((*quad)[2].u, 1.0f);
    EXPECT_GT((*quad)[2].v, 0.0f);
    EXPECT_LE((*quad)[2].v, 1.0f);
    EXPECT_EQ(draw_holder().front(), "DrawPrimitiveUP 6,2,28") << "a fan of the picture first";
    // A window made larger while the camp is open: the picture still covers the whole buffer.
    D3DPRESENT_PARAMETERS& params = d3dApplication->presentParams;
    params.BackBufferWidth = 1920;
    params.BackBufferHeight = 1080;
    const auto resized = io->figure_background();
    ASSERT_TRUE(resized.has_value());
    EXPECT_FLOAT_EQ((*resized)[2].x, 1919.5f);
    EXPECT_FLOAT_EQ((*resized)[2].y, 1079.5f);
    params.BackBufferWidth = 1280;
    params.BackBufferHeight = 720;
    close_camp();
}

TEST_F(FigureHolder, WithoutAPictureOnlyTheFiguresAreDrawn)
{
    struct case_t {
        const char* what;
        std::function<std::shared_ptr<camp::facilitator_t>()> facility;
        bool logged;
    } cases[] = {
        {"a barn whose picture is missing", [] { return std::make_shared<camp::barn_t>(u"nowhere"); }, true},
        {"a barn without a picture name", [] { return std::make_shared<camp::barn_t>(u""); }, false},
        {"the storage", [] { return std::make_shared<camp::storage_t>(); }, false},
    };
    for (const case_t& c : cases) {
        io = std::make_shared<camp::camp_io_t>();
        testing::internal::CaptureStderr();
        core::has_3d_t* layer = open_layer(c.facility());
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(layer, nullptr) << c.what << ": the figures still have their layer";
        EXPECT_FALSE(io->figure_background().has_value()) << c.what;
        EXPECT_EQ(log.find("background picture") != std::string::npos, c.logged) << c.what << ": " << log;
        for (const std::string& call : draw_holder()) EXPECT_NE(call, "DrawPrimitiveUP 6,2,28") << c.what;
        close_camp();
    }
}

// Tuning values 78 to 80 set the view; a field of view or distance that would make it
// degenerate (0, as a table may hold) leaves the default with a logged line.
TEST_F(FigureHolder, TheFiguresAreSeenFromTheLayersFixedCamera)
{
    struct case_t {
        const char* what;
        std::optional<std::array<float, 3>> values;  // 78, 79, 80
        float fov, pitch, distance;
        bool logged;
    } cases[] = {
        {"without tuning values", std::nullopt, 0.43633232f, 0.6981317f, 70.0f, false},
        {"from the tuning values", std::array<float, 3>{0.5f, 0.25f, 50.0f}, 0.5f, 0.25f, 50.0f, false},
        {"zeros from a table", std::array<float, 3>{0.0f, 0.0f, 0.0f}, 0.43633232f, 0.0f, 70.0f, true},
    };
    static std::optional<std::array<float, 3>> values;
    static const config::tuning_reader_t reader{
        [](std::uint32_t, std::int32_t fallback) { return fallback; },
        [](std::uint32_t id, float fallback) { return values && id >= 78 && id <= 80 ? (*values)[id - 78] : fallback; }};
    config::install_tuning_reader(&reader);
    for (const case_t& c : cases) {
        values = c.values;
        io = std::make_shared<camp::camp_io_t>();
        testing::internal::CaptureStderr();
        core::has_3d_t* layer = open_layer(std::make_shared<camp::storage_t>());
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(layer, nullptr);
        const SFieldSetting& setting = layer->camera->block->current_setting;
        const _FLDPERS perspective = FieldPerspective(setting);
        EXPECT_FLOAT_EQ(perspective.fov, c.fov) << c.what;
        EXPECT_FLOAT_EQ(perspective.aspect, 1280.0f / 720.0f) << "the back buffer's";
        EXPECT_FLOAT_EQ(perspective.near_plane, 1.0f);
        EXPECT_FLOAT_EQ(perspective.far_plane, 2000.0f);
        const graphic::raw_camera_t camera = FieldCamera(setting);
        EXPECT_FLOAT_EQ(camera.x, 0.0f);
        EXPECT_FLOAT_EQ(camera.yaw, 0.0f);
        EXPECT_FLOAT_EQ(camera.pitch, c.pitch) << c.what;
        EXPECT_FLOAT_EQ(camera.distance, c.distance) << c.what;
        EXPECT_EQ(log.find("cannot set up the figures' view") != std::string::npos, c.logged) << c.what << ": " << log;
        // No glide toward another camera: the target is the same.
        layer->advance_camera(1.0);
        EXPECT_FLOAT_EQ(FieldCamera(layer->camera->block->current_setting).distance, c.distance) << c.what;
        close_camp();
    }
    config::install_tuning_reader(nullptr);
}

}  // namespace
}  // namespace rothmel::test
