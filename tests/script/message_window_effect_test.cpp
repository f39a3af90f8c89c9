// The windows' open and close effect: states with and without "MultiMsg", the timer with the
// effect setting off, the look halfway through, and the window back picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings_values.h"
#include "app/startup.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "platform/image/codecs.h"
#include "script/message_frame.h"
#include "script/message_window.h"
#include "script/message_window_effect.h"
#include "script/scene_process.h"
#include "script/scene_state.h"
#include "script_test_support.h"

namespace {

namespace fs = std::filesystem;
// Index of the system flag these tests switch. At 1 the hide and show calls act on both windows,
// at 0 showing the current window puts the other away.
constexpr int kMultiMessage = 19;

// Drives the real window functions against a recording device. The window records, the scene
// state, the settings and the system flag are shared by the whole program, so SetUp puts each into
// a known state and TearDown gives the settings back. The flag is cleared at both ends so that a
// test which leaves it at 1 doesn't change the next one.
class MessageWindowEffectTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Copied before a test changes AdvEffectEnable, and written back in TearDown.
        saved_ = mainSettings;
        ComputeLetterbox(1280, 720);
        ResetMessageWindows();
        ResetSceneState();
        StoreSystemFlag(kMultiMessage, 0);
    }
    void TearDown() override
    {
        StoreSystemFlag(kMultiMessage, 0);
        ResetSceneLayer();
        mainSettings = saved_;
        ScriptTest::TearDown();
    }
    // In these tests 2 is a window on show, 1 one that is hidden and can come back, and 0 one that
    // is put away.
    std::int32_t State(int window) const { return GetMessageWindows().records[static_cast<std::size_t>(window)].state; }

    rothmel::test::recording_device_t device_;
    MainSettings saved_;
};

// With the setting off the states still change, but the timer never leaves 0. With it on, showing
// loads the timer with kWindowEffectSeconds and each step takes its seconds off.
TEST_F(MessageWindowEffectTest, WithoutTheEffectSettingWindowsAppearAndGoAtOnce)
{
    mainSettings.AdvEffectEnable = 0;
    ShowMessageWindows();
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    HideMessageWindows(false);
    EXPECT_EQ(State(0), 0);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    mainSettings.AdvEffectEnable = 1;
    ShowMessageWindows();
    EXPECT_EQ(SceneState.window_fade_timer, kWindowEffectSeconds);
    // The effect lasts 0.2 seconds, so 0.15 leaves 0.05. The second step of 0.15 is longer than
    // what is left and must stop at 0 rather than go to -0.1.
    StepMessageWindowEffect(0.15, false);
    EXPECT_NEAR(SceneState.window_fade_timer, 0.05f, 1e-6);
    StepMessageWindowEffect(0.15, false);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
    // The argument true hides without the effect, even though the setting is on here.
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
    // Window 1 is the current one, which decides the last part of the test: showing raises record
    // 1 and drops record 0.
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
    // Record 0 starts from 1, hidden but able to come back, so the 0 expected below shows that it
    // was really put away and not just left alone.
    windows.records[0].state = 1;
    ShowMessageWindows();
    EXPECT_EQ(State(0), 0);
    EXPECT_EQ(State(1), 2);
}

TEST_F(MessageWindowEffectTest, HalfwayThroughOpeningTheFrameIsGreyAndOffset)
{
    mainSettings.AdvEffectEnable = 1;
    ShowMessageWindows();
    // Half of the 0.2 seconds, so the position is 0.5. Position 0 is the whole window, as the
    // closing check below shows.
    StepMessageWindowEffect(0.1, false);
    const float p = MessageWindowEffectPosition();
    EXPECT_NEAR(p, 0.5f, 1e-6);
    struct Case {
        int type;
        float offset;
    };
    for (const Case c : {Case{0, -2.0f}, Case{1, 2.0f}, Case{2, 2.0f}}) {
        const FramePieceLook look = FramePieceLookAt(c.type, p);
        EXPECT_NEAR(look.offset, c.offset, 1e-5);
        EXPECT_EQ(look.colour, 0xFF808080u);
    }
    // Only the alpha fades: 0x99 is 153, half of it is 76.5, and that is cut to 76, or 0x4C.
    EXPECT_EQ(FadedWindowColour(0x99FFFFFF, p), 0x4CFFFFFFu);
    // Closing runs the other way: at its start the window is still whole.
    HideMessageWindows(false);
    EXPECT_NEAR(MessageWindowEffectPosition(), 0.0f, 1e-6);
    // Skipping ends the effect.
    StepMessageWindowEffect(0.01, true);
    EXPECT_EQ(SceneState.window_fade_timer, 0.0f);
}

TEST_F(MessageWindowEffectTest, BackPictureSitsOnTheBaseLineAndAMissingOneIsLogged)
{
    fs::create_directories(fs::path(folder_) / "sprite");
    // Throws away what was logged so far, so the search below sees only the messages of the two
    // draws.
    TakeLog();
    DrawMessageWindowBack(0);
    DrawMessageWindowBack(0);
    const std::string log = TakeLog();
    const std::size_t first = log.find("window back picture is missing");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("window back picture is missing", first + 1), std::string::npos);  // once
    // The picture's height counts and its width doesn't: 100 pixels up from the bottom line at 720
    // gives a top of 620, while the 64 is stretched over the full 1280.
    const RECT r = MessageWindowBackRect(0, 64, 100);
    EXPECT_EQ(r.bottom, 720);
    EXPECT_EQ(r.top, 620);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1280);
}

// The scene's step advances only the effects of its own group, and puts the mask back after.
TEST_F(MessageWindowEffectTest, TheScenesEffectStepAdvancesItsOwnGroupOnly)
{
    std::vector<std::int32_t> masks;
    std::vector<double> steps;
    // Runs in place of the real effect update and notes the mask in force at that moment. Reading
    // the mask after Update would only show the restored value.
    rothmel::EffectLink().update = [&](double seconds) {
        masks.push_back(rothmel::effectUpdateMask);
        steps.push_back(seconds);
    };
    auto* scene = new CScriptProcess();
    scene->Update(0.25);
    // The hook holds references to the two local vectors, so it has to be gone before the test
    // returns.
    rothmel::EffectLink() = rothmel::effect_link_t{};
    // Only the top bit is set during the step. Afterwards the mask is -1, all bits set, so every
    // group is updated again.
    EXPECT_EQ(masks, std::vector<std::int32_t>{static_cast<std::int32_t>(0x80000000u)});
    EXPECT_EQ(steps, std::vector<double>{0.25});
    EXPECT_EQ(rothmel::effectUpdateMask, -1);
}

}  // namespace
