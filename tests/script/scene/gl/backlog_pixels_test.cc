// The backlog screen on the OpenGL backend over a known grey background: through its capture the
// background is darkened to half and the entries' text shows white in their slots, where the
// direct drawing puts it too; halfway through the opening fade the background is darkened halfway;
// entries are laid out as the message window lays out its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/settings_values.h"
#include "app/startup.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/plane.h"
#include "graphics/text/font_services.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_record.h"
#include "script/scene/scene_draw.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_state.h"
#include "scene_screen.h"

namespace {

using namespace scene_screen;

constexpr std::uint32_t kSlot = kHeight / 4;
constexpr int kDarkened = kGrey * (255 - 128) / 255;  // under the backdrop's black at alpha 128

// Where text is bright: the bounding box of the pixels well above the grey.
struct Box {
    std::uint32_t left = kWidth, top = kHeight, right = 0, bottom = 0;
    std::size_t count = 0;
};

Box BrightBox(const std::vector<D3DCOLOR>& pixels, std::uint32_t from = 0, std::uint32_t to = kHeight)
{
    Box box;
    for (std::uint32_t y = from; y < to; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            if (Brightness(pixels[static_cast<std::size_t>(y) * kWidth + x]) < 200)
                continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

class BacklogOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rothmel-backlog-gl-XXXXXX";
        root_ = mkdtemp(pattern);
        // The demo's language record names the message fonts; it is read once, on first use.
        std::filesystem::copy_file(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/program/localize.json",
                                   root_ / "localize.json");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        GDIPLUS::Initialize();
        rothmel::gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        ComputeLetterbox(kWidth, kHeight);
        saved_ = mainSettings;
        mainSettings.AdvEffectEnable = 0;
        SceneDraw() = SceneDrawState{};
        SceneDraw().backgroundColour = 0xFF000000u | kGrey << 16 | kGrey << 8 | kGrey;
        ResetSceneState();
        ResetBacklog();
        ResetSceneTextState(GetSceneTextState());
        for (const char16_t* text : {u"HHHH WWWW", u"MMMM HHHH"})
            AddBacklogEntry(GetSceneTextState(), text, u"", nullptr, nullptr);
    }
    void TearDown() override
    {
        ResetBacklog();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        SceneList().clear();
        mainSettings = saved_;
        if (d3dApplication != nullptr)
            D3D_DestroyApplication();
        rothmel::platform::SetProgramFolder(u"");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    static std::vector<D3DCOLOR> Draw()
    {
        D3D_Device()->BeginScene();
        DrawScene(1.0);
        DrawBacklog();
        D3D_Device()->EndScene();
        return rothmel::test::ReadBackBuffer(D3D_Device());
    }
    // The brightness of every 7th pixel of the two empty top slots, which show only background.
    static std::vector<int> EmptySlots(const std::vector<D3DCOLOR>& pixels)
    {
        std::vector<int> shades;
        for (std::uint32_t y = 0; y < 2 * kSlot; y += 7)
            for (std::uint32_t x = 0; x < kWidth; x += 7)
                shades.push_back(Brightness(pixels[static_cast<std::size_t>(y) * kWidth + x]));
        return shades;
    }

    std::filesystem::path root_;
    MainSettings saved_;
};

TEST_F(BacklogOnDisplay, TheCaptureShowsTheDarkenedBackgroundAndTheEntriesWhereTheDirectDrawingDoes)
{
    OpenBacklog(false);
    ASSERT_NE(GetBacklogView()->capture, nullptr);
    const std::vector<D3DCOLOR> captured = Draw();
    ASSERT_TRUE(GetBacklogView()->captured);
    ASSERT_EQ(captured.size(), static_cast<std::size_t>(kWidth) * kHeight);
    for (int shade : EmptySlots(captured))
        ASSERT_NEAR(shade, kDarkened, 3);
    const Box text = BrightBox(captured);
    EXPECT_GT(text.count, 200u) << "the entries' text is white";
    EXPECT_GE(text.top, 2 * kSlot) << "the two entries stand in the bottom slots";
    EXPECT_LT(text.bottom, kHeight);

    // The same screen drawn directly.
    BacklogView& view = *GetBacklogView();
    view.capture->Release();
    view.capture = nullptr;
    view.captured = false;
    const Box direct = BrightBox(Draw());
    EXPECT_NEAR(static_cast<double>(direct.left), text.left, 1.0);
    EXPECT_NEAR(static_cast<double>(direct.top), text.top, 1.0);
    EXPECT_NEAR(static_cast<double>(direct.right), text.right, 1.0);
    EXPECT_NEAR(static_cast<double>(direct.bottom), text.bottom, 1.0);
}

TEST_F(BacklogOnDisplay, HalfwayThroughTheOpeningFadeTheBackgroundIsDarkenedHalfway)
{
    mainSettings.AdvEffectEnable = 1;
    OpenBacklog(false);
    double delta = kBacklogFadeSeconds / 2;
    bool consumed = false;
    UpdateBacklogInput(BacklogInput{}, delta, consumed);
    const std::vector<D3DCOLOR> pixels = Draw();
    ASSERT_TRUE(GetBacklogView()->captured);
    const int halfway = (kGrey + kDarkened) / 2;
    for (int shade : EmptySlots(pixels))
        ASSERT_NEAR(shade, halfway, 4);
}

// A reading over its word shows with the word, and in the highlighted slot the text stays
// white over the highlight; a line longer than the text block wraps onto the next line.
TEST_F(BacklogOnDisplay, EntriesShowTheirReadingsAndWrapAndTheHighlightedTextStaysReadable)
{
    ResetSceneTextState(GetSceneTextState());
    std::u16string longLine;
    for (int i = 0; i < 24; ++i)
        longLine += u"HHHH ";
    AddBacklogEntry(GetSceneTextState(), longLine.c_str(), u"", nullptr, nullptr);
    AddBacklogEntry(GetSceneTextState(), u"{HHHH/HHHH}", u"", nullptr, nullptr);
    OpenBacklog(false);
    ASSERT_EQ(GetBacklogView()->highlighted, 3);
    const std::vector<D3DCOLOR> pixels = Draw();
    const Box reading = BrightBox(pixels, 3 * kSlot, 4 * kSlot);
    EXPECT_GT(reading.count, 100u) << "the word and its reading, white over the highlight";
    const Box wrapped = BrightBox(pixels, 2 * kSlot, 3 * kSlot);
    ASSERT_GT(wrapped.count, 100u);
    EXPECT_GT(wrapped.bottom - wrapped.top, 40u) << "the long line takes two lines";
    EXPECT_LT(wrapped.right, kWidth - 100) << "within the text block";
}

}  // namespace
