// The page cycle: a page holds the script until the player advances, skipping ends it at once,
// timed waits hold the script for their time.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/process.h"
#include "app/settings_values.h"
#include "framework/recording_device.h"
#include "graphics/text/text_services.h"
#include "input/input_devices.h"
#include "script/message_record.h"
#include "script/message_window.h"
#include "script/scene_page.h"
#include "script/scene_process.h"
#include "script/scene_state.h"
#include "script/script_system.h"
#include "script_test_support.h"

namespace {

// Runs a small script through the page cycle by feeding key and mouse states to its process one
// frame at a time. The script raises a global counter whenever its loop function is entered, so
// the counter shows whether a page or wait still holds it. Enter or a click first completes the
// page and then ends it, while Control skips. Further tests compare a page drawn on two devices in
// turn and follow the mouse wheel's remainder. Page, text and scene states are globals, which the
// fixture resets once the script system has started.
constexpr std::uint32_t kEnter = 0x0D;
constexpr std::uint32_t kControl = 0x11;

class ScenePageTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The scene reads its input through this pointer, which leads to a member of the fixture.
        // TearDown clears it before the fixture goes away.
        diApplication = &input_;
        savedSettings_ = mainSettings;
        mainSettings.AdvEffectEnable = 1;
        // At this speed the page is still being typed after six frames, so the first press has
        // some text left to show.
        mainSettings.TextSpeed = 0;
        // A page or wait is requested and the function returns; it is entered again when that
        // request is over. Step 4 and later ask for nothing, so from there the counter goes on
        // rising.
        WriteScript("story",
                    "step = 0\n"
                    "function _story_jump_(label) end\n"
                    "function _story_exist_(label) return label == 'top' end\n"
                    "function _story_loop_(label)\n"
                    "  step = step + 1\n"
                    "  if step == 1 then _name('Rb') _text('First page.') _page(1, 0) return nil end\n"
                    "  if step == 2 then _text('Second page.') _page(2, 0) return nil end\n"
                    "  if step == 3 then _wait(nil, 0.5) return nil end\n"
                    "  return nil\n"
                    "end\n");
        Start();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    }
    void TearDown() override
    {
        ResetSceneLayer();
        diApplication = nullptr;
        mainSettings = savedSettings_;
        ScriptTest::TearDown();
    }

    void Frame(double delta = 1.0 / 60)
    {
        // The last frame's state has to be saved before the new one is written, because a press is
        // recognised by the difference between the two.
        std::copy(std::begin(input_.keys), std::end(input_.keys), std::begin(input_.prev_keys));
        input_.prev_mouse = input_.mouse;
        input_.keys[kEnter] = pressEnter_ ? 0x80 : 0;
        input_.keys[kControl] = holdControl_ ? 0x80 : 0;
        input_.mouse.buttons[0] = click_ ? 0x80 : 0;
        // Enter and the click last for one frame, whereas Control stays down until the test lets
        // it go.
        pressEnter_ = click_ = false;
        ProcessList().back()->Update(delta);
    }
    // The counter is empty text until the script has set it, and std::stoi would throw on that.
    int Step() { return Eval("return step") == "" ? 0 : std::stoi(Eval("return step")); }

    rothmel::test::recording_device_t device_;
    MainSettings savedSettings_;
    DIApplication input_;
    bool pressEnter_ = false;
    bool click_ = false;
    bool holdControl_ = false;
};

TEST_F(ScenePageTest, PageWaitsForEnterOrClick)
{
    Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(SceneState.click_wait);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(IsPageShown());
    pressEnter_ = true;
    Frame();  // the first press shows the rest of the page at once
    EXPECT_TRUE(IsPageShown());
    EXPECT_EQ(Step(), 1);
    // A frame without the key lets it come up. Two frames with Enter down in a row would count as
    // one long press.
    Frame();
    pressEnter_ = true;
    Frame();
    EXPECT_EQ(Step(), 2);
    // The script has already asked for the second page, yet the backlog holds just the first: a
    // page is added when it ends, not when it is shown.
    ASSERT_EQ(GetSceneTextState().backlog.size(), 1u);
    EXPECT_EQ(GetSceneTextState().backlog.back()->name, u"Rb");
    EXPECT_EQ(GetSceneTextState().backlog.back()->lines, std::vector<std::u16string>{u"First page."});
    click_ = true;
    Frame();
    Frame();
    click_ = true;
    Frame();
    EXPECT_EQ(Step(), 3);
}

TEST_F(ScenePageTest, SkippingEndsPagesAndWaits)
{
    holdControl_ = true;
    for (int i = 0; i < 6; ++i)
        Frame();
    // Once past the wait, the script counts up whenever its loop function is entered, so the exact
    // number depends on the frames. The two pages are in the backlog; the wait adds no entry.
    EXPECT_GE(Step(), 4);
    EXPECT_TRUE(SceneState.skipping);
    EXPECT_EQ(GetSceneTextState().backlog.size(), 2u);
}

TEST_F(ScenePageTest, TimedWaitHoldsTheScript)
{
    // Two frames of skipping take the script to its second page, and that page is complete at
    // once. A single Enter is then enough to reach the timed wait.
    holdControl_ = true;
    Frame();
    Frame();
    holdControl_ = false;
    Frame();
    ASSERT_EQ(Step(), 2);
    EXPECT_TRUE(IsPageShown());  // typed while skipping: shown at once
    pressEnter_ = true;
    Frame();
    ASSERT_EQ(Step(), 3);
    // The 0.5 seconds of the wait become a countdown of 500. Four frames of 0.1 leave about 100,
    // and the fifth ends it.
    EXPECT_EQ(SceneState.auto_countdown, 500u);
    for (int i = 0; i < 4; ++i)
        Frame(0.1);
    EXPECT_EQ(Step(), 3);
    Frame(0.1);
    EXPECT_EQ(Step(), 4);
}

// The page keeps its fonts and text layers from page to page. When the device that made them
// goes and another takes its place, the next page is drawn on the new device, laid out with
// its reading text measured as on the first.
using ScenePageDeviceTest = ScriptTest;

TEST_F(ScenePageDeviceTest, APageAfterTheDeviceWasMadeAgainIsDrawnAsOnTheFirst)
{
    const MainSettings saved = mainSettings;
    mainSettings.MsgUseRuby = 1;
    mainSettings.TextSpeed = 5;
    ASSERT_TRUE(StartGdiPlus());
    ResetScenePage();
    std::vector<std::vector<PageCharacter>> typed;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The device lives for one pass. The page's fonts and layers outlast it, so the second
        // pass meets a new device while it still holds what was made for the first.
        rothmel::test::recording_device_t device;
        ClearPageCharacters();
        GetMessageWindows().Current().page_lines = -1;
        EXPECT_TRUE(ShowPageText(u"The {Lantern Caves/lantern caves} lie ahead."));
        typed.push_back(GetPagePacing().characters);
    }
    // The page's fonts have to go before GDI+ is stopped, as its objects must not outlive it.
    ResetScenePage();
    StopGdiPlus();
    mainSettings = saved;
    // Reduces a page to the text, place and reading flag of its characters, which is what has to
    // match between the devices.
    const auto where = [](const std::vector<PageCharacter>& page) {
        std::vector<std::tuple<std::u16string, std::int32_t, std::int32_t, bool>> places;
        for (const PageCharacter& c : page)
            places.emplace_back(c.text, c.x, c.y, c.ruby);
        return places;
    };
    // Two empty pages would compare equal, so the first page must have characters for the
    // comparison to mean anything.
    ASSERT_FALSE(typed[0].empty());
    EXPECT_EQ(where(typed[1]), where(typed[0]));
}

}  // namespace

namespace {

TEST(WheelNotchTest, WholeNotchesBecomeKeys)
{
    struct Case {
        std::int32_t delta;
        std::uint32_t key;
        std::int32_t remainder;
    };
    ResetSceneState();
    // The rows build on one another, since the remainder is carried along: -119 gives no key, and
    // the following -1 completes -120 and gives one. Likewise 60 and 60 make 120. A turn of -360
    // still gives a single key and leaves nothing over.
    const Case cases[] = {
        {-240, 0x28, 0}, {-119, 0, -119}, {-1, 0x28, 0}, {60, 0, 60}, {60, 0x26, 0}, {-360, 0x28, -240 % 120},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelNotchKey(c.delta), c.key) << c.delta;
        EXPECT_EQ(SceneState.wheel_remainder, c.remainder) << c.delta;
    }
    ResetSceneState();
}

}  // namespace
