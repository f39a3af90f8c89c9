// A message page's three text layers on the OpenGL backend over a known grey background: the
// words add their colour, the mask darkens under the glyphs and the shadow darkens 2 pixels down
// and to the right of them; the rest of the screen keeps the background. The window's own back,
// a band, fades in above the window from transparent to the window colour.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "app/settings_values.h"
#include "app/startup.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/font_services.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "script/scene/main_name.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/scene_draw.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_state.h"
#include "scene_screen.h"

namespace {

using namespace scene_screen;

class MessageLayersOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rothmel-page-gl-XXXXXX";
        root_ = mkdtemp(pattern);
        // The demo's language record names the message fonts; it is read once, on first use.
        std::filesystem::copy_file(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/program/localize.json",
                                   root_ / "localize.json");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        GDIPLUS::Initialize();  // the glyph rasteriser, as start-up starts it
        rothmel::gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        ComputeLetterbox(kWidth, kHeight);
        saved_ = mainSettings;
        mainSettings.TextSpeed = 12;
        mainSettings.MsgUseRuby = 1;
        mainSettings.WndColor = 0x00FFFFFF;  // the window's back out of sight, unless a test shows it
        SceneDraw() = SceneDrawState{};
        SceneDraw().backgroundColour = 0xFF000000u | kGrey << 16 | kGrey << 8 | kGrey;
        ResetSceneState();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
    }
    void TearDown() override
    {
        ResetScenePage();
        SceneList().clear();
        mainSettings = saved_;
        if (d3dApplication != nullptr)
            D3D_DestroyApplication();
        rothmel::platform::SetProgramFolder(u"");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::vector<D3DCOLOR> Draw()
    {
        D3D_Device()->BeginScene();
        DrawScene(1.0);
        DrawMessageWindows();
        D3D_Device()->EndScene();
        return rothmel::test::ReadBackBuffer(D3D_Device());
    }

    std::filesystem::path root_;
    MainSettings saved_;
};

TEST_F(MessageLayersOnDisplay, WordsMaskAndShadowOverTheBackground)
{
    ASSERT_TRUE(ShowPageText(u"HHHH WWWW {Lantern/lantern}"));
    ShowMessageWindowsNow();
    const std::vector<D3DCOLOR> pixels = Draw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    auto at = [&](std::uint32_t x, std::uint32_t y) { return Brightness(pixels[static_cast<std::size_t>(y) * kWidth + x]); };
    // Above the window nothing is drawn over the background.
    for (std::uint32_t y = 0; y < 400; y += 37)
        for (std::uint32_t x = 0; x < kWidth; x += 53)
            ASSERT_NEAR(at(x, y), kGrey, 2) << x << "," << y;
    std::size_t bright = 0;
    std::size_t shadowed = 0;
    for (std::uint32_t y = 400; y + 2 < kHeight; ++y)
        for (std::uint32_t x = 0; x + 2 < kWidth; ++x) {
            if (at(x, y) > kGrey + 60) {
                ++bright;
                // Where a glyph ends, its shadow lies 2 pixels down and to the right.
                if (at(x + 2, y + 2) < kGrey - 20)
                    ++shadowed;
            }
        }
    EXPECT_GT(bright, 200u) << "the words add their colour";
    EXPECT_GT(shadowed, 10u) << "the shadow darkens beside the glyphs";
}

// The speaker's name shows in its colour on the name line, centred at the name point.
TEST_F(MessageLayersOnDisplay, TheSpeakersNameShowsAtTheNamePoint)
{
    SetMainNameTable({MainNameRecord{u"*", u"%s", 0, 0xFFFFFFFF}, MainNameRecord{u"Rb", u"Ribane", 0, 0xFFFF0000}});
    GetMessageWindows().Current().speaker_name = u"Rb";
    ASSERT_TRUE(ShowPageText(u"HHHH WWWW"));
    ShowMessageWindowsNow();
    const std::vector<D3DCOLOR> pixels = Draw();
    SetMainNameTable({});
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    const MessageFrameLayout& layout = GetMessageFrameLayout(0);
    const std::int32_t h = MessageLineHeight();
    const std::int32_t centre = layout.name.x + h;
    std::size_t red = 0;
    std::int64_t sumX = 0;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(kHeight); ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(kWidth); ++x) {
            const D3DCOLOR c = pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (r < 200 || g > 100 || b > 100)
                continue;
            ASSERT_GE(y, layout.name.y) << "red only on the name line";
            ASSERT_LT(y, layout.name.y + h) << "red only on the name line";
            ++red;
            sumX += x;
        }
    ASSERT_GT(red, 40u) << "the name's glyphs";
    EXPECT_NEAR(static_cast<double>(sumX) / static_cast<double>(red), centre, h);
}

TEST_F(MessageLayersOnDisplay, AHiddenWindowDrawsNoText)
{
    ASSERT_TRUE(ShowPageText(u"HHHH WWWW"));
    HideMessageWindows(true);
    const std::vector<D3DCOLOR> pixels = Draw();
    for (std::uint32_t y = 400; y < kHeight; y += 3)
        for (std::uint32_t x = 0; x < kWidth; x += 3)
            ASSERT_NEAR(Brightness(pixels[static_cast<std::size_t>(y) * kWidth + x]), kGrey, 2) << x << "," << y;
}

TEST_F(MessageLayersOnDisplay, TheBandAboveTheWindowFadesInToTheWindowColour)
{
    mainSettings.WndColor = 0xFF2060C0;
    ASSERT_TRUE(ShowPageText(u"HHHH"));
    ShowMessageWindowsNow();
    const std::vector<D3DCOLOR> pixels = Draw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    const auto top = static_cast<std::uint32_t>(MessageWindowTop(GetMessageFrameLayout(0)));
    ASSERT_GT(top, 40u);
    constexpr std::uint32_t kX = 20;  // left of the text
    auto channels = [&](std::uint32_t y) {
        const D3DCOLOR c = pixels[static_cast<std::size_t>(y) * kWidth + kX];
        return std::array<int, 3>{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF)};
    };
    const std::array<int, 3> window{0x20, 0x60, 0xC0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(channels(top - 40)[i], kGrey, 2) << "above the band";
        EXPECT_NEAR(channels(top - 31)[i], kGrey, 8) << "the band's transparent edge";
        EXPECT_NEAR(channels(top - 16)[i], (kGrey + window[i]) / 2, 10) << "halfway up the band";
        EXPECT_NEAR(channels(top + 4)[i], window[i], 2) << "the window";
        EXPECT_NEAR(channels(kHeight - 2)[i], window[i], 2) << "the window's bottom";
    }
    // The band changes steadily from the background to the window colour.
    for (std::uint32_t y = top - 31; y < top; ++y)
        EXPECT_LE(channels(y)[0], channels(y - 1)[0] + 1) << y;
}

}  // namespace
