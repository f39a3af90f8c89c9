// The windows' open and close effect: states with and without "MultiMsg", the timer with the
// effect setting off, the planes' look along the effect, the window's own band and the back
// picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_values.h"
#include "app/startup.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "graphics/device/plane.h"
#include "platform/image/codecs.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_text_layers.h"
#include "script/scene/message_window.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr int kMultiMessage = 19;

class MessageWindowEffectTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        saved_ = mainSettings;
        savedFontHeight_ = messageFontHeight;
        messageFontHeight = 24;
        mainSettings.WndColor = 0x99FFFFFF;
        ComputeLetterbox(1280, 720);
        ResetMessageWindows();
        ResetSceneState();
        StoreSystemFlag(kMultiMessage, 0);
    }
    void TearDown() override
    {
        StoreSystemFlag(kMultiMessage, 0);
        ReleaseMessageWindowBacks();
        for (int window = 0; window < 2; ++window)
            ReleaseWindowText(window);
        ReleaseMessageFrames();
        ResetSceneLayer();
        messageFontHeight = savedFontHeight_;
        mainSettings = saved_;
        ScriptTest::TearDown();
    }
    std::int32_t State(int window) const { return GetMessageWindows().records[static_cast<std::size_t>(window)].state; }

    // A window's text planes (frame pieces 1 to 3), made as a page makes them.
    const WindowTextLayers& Pieces(int window)
    {
        EXPECT_TRUE(BeginWindowText(window, 560));
        return GetWindowTextLayers(window);
    }
    void WritePicture(const std::string& name, std::uint32_t width, std::uint32_t height)
    {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF202020);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), width * 4, width, height, png, error)) << error;
        fs::create_directories(fs::path(folder_) / "sprite");
        std::ofstream(fs::path(folder_) / "sprite" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    rothmel::test::recording_device_t device_;
    MainSettings saved_;
    std::int32_t savedFontHeight_ = 0;
};

struct BandVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};

std::vector<BandVertex> BandOf(const D3DPlane& plane)
{
    EXPECT_EQ(plane.fvf, 0x144u);
    EXPECT_EQ(plane.vertexStride, sizeof(BandVertex));
    EXPECT_EQ(plane.primitiveType, D3DPT_TRIANGLESTRIP);
    std::vector<BandVertex> band(plane.vertexCount);
    std::memcpy(band.data(), plane.vertices.data(), band.size() * sizeof(BandVertex));
    return band;
}

void ExpectBand(const std::vector<BandVertex>& band, const std::vector<BandVertex>& expected)
{
    ASSERT_EQ(band.size(), expected.size());
    for (std::size_t i = 0; i < band.size(); ++i) {
        EXPECT_FLOAT_EQ(band[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(band[i].y, expected[i].y) << i;
        EXPECT_EQ(band[i].z, 0.0f) << i;
        EXPECT_EQ(band[i].rhw, 1.0f) << i;
        EXPECT_EQ(band[i].diffuse, expected[i].diffuse) << i;
        EXPECT_EQ(band[i].u, 0.0f) << i;
        EXPECT_EQ(band[i].v, 0.0f) << i;
    }
}

TEST_F(MessageWindowEffectTest, WithoutTheEffectSettingWindowsAppearAndGoAtOnce)
{
    mainSettings.AdvEffectEnable = 0;
    const D3DPlane& word = *Pieces(0).planes[2];
    ShowMessageWindows();
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    D3D_RunPlaneCallbacks(1.0 / 60);
    EXPECT_EQ(word.colour, 0xFFFFFFFFu);  // whole in the next frame
    HideMessageWindows(false);
    EXPECT_EQ(State(0), 0);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    D3D_RunPlaneCallbacks(1.0 / 60);
    EXPECT_EQ(word.colour, 0xFF000000u);  // gone in the next frame
    mainSettings.AdvEffectEnable = 1;
    ShowMessageWindows();
    EXPECT_EQ(SceneState.window_fade_timer, kWindowEffectSeconds);
    StepMessageWindowEffect(0.15, false);
    EXPECT_NEAR(SceneState.window_fade_timer, 0.05f, 1e-6);
    StepMessageWindowEffect(0.15, false);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    HideMessageWindows(true);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
}

TEST_F(MessageWindowEffectTest, MultiMessageHidesBothAndBringsBothBack)
{
    mainSettings.AdvEffectEnable = 1;
    StoreSystemFlag(kMultiMessage, 1);
    MessageWindows& windows = GetMessageWindows();
    windows.records[0].state = 2;
    windows.records[1].state = 2;
    windows.current = 1;
    HideMessageWindows(false);
    EXPECT_EQ(State(0), 1);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(SceneState.window_fade_timer, kWindowEffectSeconds);
    ShowMessageWindows();
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(State(1), 2);
    // Without "MultiMsg" showing one window puts away the other.
    StoreSystemFlag(kMultiMessage, 0);
    windows.records[0].state = 1;
    ShowMessageWindows();
    EXPECT_EQ(State(0), 0);
    EXPECT_EQ(State(1), 2);
}

// Along the effect the text planes slide by 4p (the shadow the other way), go grey 255 - 255p
// and the back fades with them; halfway through opening: 2 pixels, grey 128, half the alpha.
TEST_F(MessageWindowEffectTest, ThePlanesLookAlongTheEffect)
{
    WritePicture("MsgBack.png", 64, 100);
    const WindowTextLayers& pieces = Pieces(0);
    D3DPlane* back = EnsureMessageWindowBack(0);
    ASSERT_NE(back, nullptr);
    struct Case {
        std::int32_t state;
        float timer;
        float offset;
        std::uint32_t grey;
        std::uint32_t backColour;
    };
    const Case cases[] = {
        {2, 0.0f, 0.0f, 0xFFFFFFFF, 0x99FFFFFF},   // shown
        {2, 0.1f, 2.0f, 0xFF808080, 0x4CFFFFFF},   // halfway through opening
        {2, 0.2f, 4.0f, 0xFF000000, 0x00FFFFFF},   // opening starts
        {0, 0.05f, 3.0f, 0xFF404040, 0x26FFFFFF},  // three quarters closed
        {0, 0.0f, 4.0f, 0xFF000000, 0x00FFFFFF},   // hidden
    };
    for (const Case& c : cases) {
        GetMessageWindows().records[0].state = c.state;
        SceneState.window_fade_timer = c.timer;
        D3D_RunPlaneCallbacks(1.0 / 60);
        for (int i = 0; i < 3; ++i) {
            const D3DPlane& piece = *pieces.planes[i];
            const float offset = i == 0 ? -c.offset : c.offset;
            EXPECT_NEAR(piece.pivot.x, offset, 1e-5) << c.timer << " piece " << i;
            EXPECT_NEAR(piece.pivot.y, offset, 1e-5) << c.timer << " piece " << i;
            EXPECT_EQ(piece.colour, c.grey) << c.timer << " piece " << i;
        }
        EXPECT_EQ(back->colour, c.backColour) << c.timer;
    }
    // The geometry follows the pivot: the words drawn 2 pixels up and left halfway through.
    GetMessageWindows().records[0].state = 2;
    SceneState.window_fade_timer = 0.1f;
    D3D_RunPlaneCallbacks(0.0);
    D3DPlane& word = *pieces.planes[2];
    word.UpdateVB(false);
    EXPECT_FLOAT_EQ(word.bounds[0], word.position.x - 0.5f - 2.0f);
    EXPECT_FLOAT_EQ(word.bounds[1], word.position.y - 0.5f - 2.0f);
}

// Showing now and hiding at once give the planes their final look without waiting for a frame.
TEST_F(MessageWindowEffectTest, ShowingNowAndHidingAtOnceApplyTheLookAtOnce)
{
    mainSettings.AdvEffectEnable = 1;
    const WindowTextLayers& pieces = Pieces(0);
    HideMessageWindows(true);
    EXPECT_EQ(pieces.planes[2]->colour, 0xFF000000u);
    EXPECT_FLOAT_EQ(pieces.planes[1]->pivot.x, 4.0f);
    ShowMessageWindowsNow();
    EXPECT_EQ(pieces.planes[2]->colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(pieces.planes[0]->pivot.x, 0.0f);
}

bool RecordOrder(D3DPlane* plane, double, void* context)
{
    static_cast<std::vector<std::u16string>*>(context)->push_back(plane->DisplayName());
    return true;
}

bool Fail(D3DPlane*, double, void*) { return false; }

// Both windows' planes once each, frame pieces first; a failing callback is logged by its plane's name.
TEST_F(MessageWindowEffectTest, ApplyingNowRunsEveryPlaneOnceInOrderAndLogsAFailure)
{
    std::vector<std::u16string> order;
    std::vector<D3DPlane*> planes;
    for (int window = 0; window < 2; ++window) {
        for (D3DPlane* piece : Pieces(window).planes)
            planes.push_back(piece);
        planes.push_back(EnsureMessageWindowBack(window));
    }
    for (D3DPlane* plane : planes) {
        ASSERT_NE(plane, nullptr);
        plane->callback = RecordOrder;
        plane->callbackContext = &order;
    }
    ApplyMessageFrameNow();
    EXPECT_EQ(order, (std::vector<std::u16string>{u"MSG SHADOW", u"MSG MASK", u"MSG WORD", u"MSG BACK",
                                                   u"UpperMSG SHADOW", u"UpperMSG MASK", u"UpperMSG WORD",
                                                   u"UpperMSG BACK"}));
    D3DPlane* word = GetWindowTextLayers(1).planes[2];
    word->callback = Fail;
    TakeLog();
    ApplyMessageFrameNow();
    EXPECT_NE(TakeLog().find("E_FAIL \"UpperMSG WORD\""), std::string::npos);
    word->name.reset();
    ApplyMessageFrameNow();
    EXPECT_NE(TakeLog().find("E_FAIL \"no name\""), std::string::npos);
}

// The band of each window at font 24 on a 1280 x 720 screen: transparent 32 pixels above the
// window's top (the name point's y), the window colour from there to the window's bottom.
TEST_F(MessageWindowEffectTest, TheBandOfEachWindowAtFont24)
{
    ShowMessageWindowsNow();
    // The upper window's bottom, as integer arithmetic on the font size.
    const std::int32_t h = 24;
    const auto w = static_cast<std::int32_t>(h * -1.1);
    const auto a = static_cast<std::int32_t>(w * 1.45);
    const std::int32_t upperBottom = -4 * a - a / 2 + w / 2 - 3 * w + 0;
    ASSERT_EQ(upperBottom, 231);
    const std::uint32_t on = 0x99FFFFFF;
    const std::uint32_t off = 0x00FFFFFF;
    struct Case {
        int window;
        std::vector<BandVertex> band;
    };
    const Case cases[] = {
        {0,
         {{0, 535, 0, 1, off, 0, 0},
          {1279.5f, 534.5f, 0, 1, off, 0, 0},
          {-0.5f, 566.5f, 0, 1, on, 0, 0},
          {1279.5f, 566.5f, 0, 1, on, 0, 0},
          {-0.5f, 719.5f, 0, 1, on, 0, 0},
          {1280, 720, 0, 1, on, 0, 0}}},
        {1,
         {{0, 46, 0, 1, off, 0, 0},
          {1279.5f, 45.5f, 0, 1, off, 0, 0},
          {-0.5f, 77.5f, 0, 1, on, 0, 0},
          {1279.5f, 77.5f, 0, 1, on, 0, 0},
          {-0.5f, upperBottom - 0.5f, 0, 1, on, 0, 0},
          {1280, static_cast<float>(upperBottom), 0, 1, on, 0, 0}}},
    };
    for (const Case& c : cases) {
        GetMessageWindows().current = c.window;
        ShowMessageWindowsNow();
        D3DPlane* back = EnsureMessageWindowBack(c.window);
        ASSERT_NE(back, nullptr);
        SCOPED_TRACE(c.window);
        ExpectBand(BandOf(*back), c.band);
        // Drawn as it is built: the plane's own colour does not flatten the band.
        back->Draw(true);
        ExpectBand(BandOf(*back), c.band);
    }
    // A back of another type, or another type on the band, builds nothing.
    D3DPlane* back = GetMessageWindowBack(1);
    DrawMessageWindowBack(back, 0xFF000000, 5);
    EXPECT_EQ(BandOf(*back)[5].diffuse, on);
}

// With "MultiMsg" both windows stay up: each band is built at its own window's place, whichever
// window is current.
TEST_F(MessageWindowEffectTest, WithMultiMessageEachBandSitsOnItsOwnWindow)
{
    StoreSystemFlag(kMultiMessage, 1);
    MessageWindows& windows = GetMessageWindows();
    windows.records[0].state = 2;
    windows.records[1].state = 2;
    D3DPlane* lower = EnsureMessageWindowBack(0);
    D3DPlane* upper = EnsureMessageWindowBack(1);
    for (int current = 0; current < 2; ++current) {
        windows.current = current;
        ApplyMessageFrameNow();
        EXPECT_FLOAT_EQ(BandOf(*lower)[0].y, 535.0f) << current;
        EXPECT_FLOAT_EQ(BandOf(*lower)[5].y, 720.0f) << current;
        EXPECT_FLOAT_EQ(BandOf(*upper)[0].y, 46.0f) << current;
        EXPECT_FLOAT_EQ(BandOf(*upper)[5].y, 231.0f) << current;
    }
}

// The back picture lies on the window's base line across the visual area and takes the faded
// window colour; a colour change reaches it and the band at once.
TEST_F(MessageWindowEffectTest, TheBackPictureAndTheBandTakeTheWindowColour)
{
    WritePicture("MsgBack.png", 64, 100);
    ShowMessageWindowsNow();
    D3DPlane* picture = EnsureMessageWindowBack(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->texture, nullptr);
    EXPECT_FLOAT_EQ(picture->position.x, 0.0f);
    EXPECT_FLOAT_EQ(picture->position.y, 620.0f);
    EXPECT_FLOAT_EQ(picture->scale.x, 20.0f);
    EXPECT_FLOAT_EQ(picture->scale.y, 1.0f);
    EXPECT_EQ(picture->colour, 0x99FFFFFFu);
    GetMessageWindows().records[1].back_name = u"nothing.png";  // missing, and not the default
    EXPECT_EQ(EnsureMessageWindowBack(1), nullptr);
    GetMessageWindows().records[1].back_name.clear();
    fs::remove(fs::path(folder_) / "sprite" / "MsgBack.png");
    D3DPlane* band = EnsureMessageWindowBack(1);
    ASSERT_NE(band, nullptr);
    mainSettings.WndColor = 0x80204060;
    ApplyMessageWindowColor();
    EXPECT_EQ(picture->colour, 0x80204060u);
    EXPECT_EQ(BandOf(*band)[0].diffuse, 0x00204060u);
    EXPECT_EQ(BandOf(*band)[2].diffuse, 0x80204060u);
}

// A missing picture is logged once: the default one leaves the window its own band, a named one
// no back; "*" asks for none.
TEST_F(MessageWindowEffectTest, AMissingBackPictureIsLoggedOnce)
{
    struct Case {
        std::u16string name;
        bool band;
        const char* log;
    };
    const Case cases[] = {
        {u"", true, "the window back picture is missing; the window's own back is drawn"},
        {u"Faded.png", false, "the window back picture is missing; no back is drawn"},
        {u"*", false, nullptr},
    };
    fs::create_directories(fs::path(folder_) / "sprite");
    for (const Case& c : cases) {
        ReleaseMessageWindowBacks();
        GetMessageWindows().records[0].back_name = c.name;
        TakeLog();
        D3DPlane* first = EnsureMessageWindowBack(0);
        D3DPlane* second = EnsureMessageWindowBack(0);
        const std::string log = TakeLog();
        EXPECT_EQ(first, second);
        EXPECT_EQ(first != nullptr, c.band) << log;
        if (first != nullptr) {
            EXPECT_EQ(first->texture, nullptr);
        }
        if (c.log == nullptr) {
            EXPECT_EQ(log.find("missing"), std::string::npos) << log;
            continue;
        }
        const std::size_t at = log.find(c.log);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(c.log, at + 1), std::string::npos) << log;  // once
    }
}

// The scene's step advances only the effects of its own group, and puts the mask back after.
TEST_F(MessageWindowEffectTest, TheScenesEffectStepAdvancesItsOwnGroupOnly)
{
    std::vector<std::int32_t> masks;
    std::vector<double> steps;
    rothmel::EffectLink().update = [&](double seconds) {
        masks.push_back(rothmel::effectUpdateMask);
        steps.push_back(seconds);
    };
    auto* scene = new CScriptProcess();
    scene->Update(0.25);
    rothmel::EffectLink() = rothmel::effect_link_t{};
    EXPECT_EQ(masks, std::vector<std::int32_t>{static_cast<std::int32_t>(0x80000000u)});
    EXPECT_EQ(steps, std::vector<double>{0.25});
    EXPECT_EQ(rothmel::effectUpdateMask, -1);
}

}  // namespace
