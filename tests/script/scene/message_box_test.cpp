// The `_Message` box: one item per piece of its text, recorded in the backlog, holding the script
// while open, closed by a decision or a step past its last line.
#include <gtest/gtest.h>

#include <cmath>

#include "app/process.h"
#include "framework/recording_device.h"
#include "script/scene/message_box.h"
#include "script/scene/message_record.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"
#include "script/sprite/scene_list.h"
#include "ui/frame_menu.h"

namespace {

using rothmel::frame_menu::CMenu;

// The script counts its loop passes in `step`: a count that stands still shows it held, a rise
// shows it running again.
class MessageBoxTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The doubled backslash reaches Lua as \n, so the message has a line break after
        // "locked.". The box opens in the first pass alone.
        WriteScript("story",
                    "step = 0\n"
                    "function _story_jump_(label) end\n"
                    "function _story_exist_(label) return label == 'top' end\n"
                    "function _story_loop_(label)\n"
                    "  step = step + 1\n"
                    "  if step == 1 then _Message('*Notice/The door is locked.\\n+Come back later', true) end\n"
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
        // The loop ends because deleting a menu takes it off the list.
        while (!CMenu::Menus().empty())
            delete CMenu::Menus().back();
        ResetSceneLayer();
        ScriptTest::TearDown();
    }
    void Frame() { ProcessList().back()->Update(1.0 / 60); }
    // std::stoi throws when the answer does not begin with a number, so a script error fails the
    // test rather than passing for a count.
    int Step() { return std::stoi(Eval("return step")); }

    rothmel::test::recording_device_t device_;
};

TEST_F(MessageBoxTest, PiecesBecomeItemsAndTheTextGoesToTheBacklog)
{
    Frame();
    ASSERT_EQ(CMenu::Menus().size(), 1u);
    CMenu* box = CMenu::Menus().back();
    EXPECT_EQ(CMenu::Active(), box);
    ASSERT_EQ(box->items().size(), 3u);
    // The three flags share bit 2; the starred piece adds 8 and the piece after "+" adds 4. The
    // marks and the slash are gone from the text, and the starred piece gains a colour prefix.
    EXPECT_EQ(box->items()[0].flags, 10u);
    EXPECT_EQ(box->items()[0].text, u"[0090ff]Notice");
    EXPECT_EQ(box->items()[1].flags, 2u);
    EXPECT_EQ(box->items()[1].text, u"The door is locked.");
    EXPECT_EQ(box->items()[2].flags, 6u);
    EXPECT_EQ(box->items()[2].text, u"Come back later");
    // Three items, yet one backlog entry: the message is recorded as a whole.
    ASSERT_EQ(GetSceneTextState().backlog.size(), 1u);
}

TEST_F(MessageBoxTest, TheBoxHoldsTheScriptUntilDecided)
{
    Frame();
    ASSERT_EQ(Step(), 1);
    CMenu* box = CMenu::Menus().back();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Step(), 1);
    // A step down that is not past the last line keeps it open.
    box->cursor = 0;
    box->Call(rothmel::frame_menu::kDown, 0);
    Frame();
    EXPECT_EQ(Step(), 1);
    box->Call(rothmel::frame_menu::kDecide, 0);
    // One frame both removes the box and runs the script's next pass. `box` must not be used from
    // here on.
    Frame();
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_EQ(Step(), 2);
}

TEST_F(MessageBoxTest, AWheelRepeatStillRunningKeepsTheBoxOpen)
{
    Frame();
    CMenu* box = CMenu::Menus().back();
    // 0.2 is well above the 1/60 of the next frame, so the timer cannot run out during it.
    SceneState.wheel_repeat_timer = 0.2;
    box->Call(rothmel::frame_menu::kCancel, 0);
    Frame();
    EXPECT_EQ(CMenu::Menus().size(), 1u);
    SceneState.wheel_repeat_timer = 0;
    box->Call(rothmel::frame_menu::kCancel, 0);
    Frame();
    EXPECT_TRUE(CMenu::Menus().empty());
}

TEST_F(MessageBoxTest, TheBoxStandsAtItsShareOfTheVisualAreaAndNotAtAllDuringARestore)
{
    Frame();
    ASSERT_EQ(CMenu::Menus().size(), 1u);
    EXPECT_EQ(CMenu::Menus().back()->y, rothmel::frame_menu::kCentred);
    const SceneScreen screen = CurrentSceneScreen();
    ASSERT_GT(screen.visualBottom - screen.visualTop, 100.0f);

    // Cleared first, so that finding it set shows the new box asked for the snapshot.
    SaveSnapshot().requested = false;
    Eval("_Message('Half way', false, 0.25)");
    EXPECT_TRUE(SaveSnapshot().requested);
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    // The share is cut to a whole number before the top is added: for an area from 90 to 630,
    // trunc(0.25 * 540) + 90 = 225.
    EXPECT_EQ(CMenu::Menus().back()->y,
              static_cast<std::int32_t>(std::trunc(0.25 * (screen.visualBottom - screen.visualTop)) + screen.visualTop));

    SaveSnapshot().requested = false;
    SceneState.replaying = true;
    Eval("_Message('Skipped', false, 0.5)");
    // Put back at once, since a later message in this test has to open.
    SceneState.replaying = false;
    EXPECT_FALSE(SaveSnapshot().requested);
    EXPECT_EQ(CMenu::Menus().size(), 2u);
    EXPECT_EQ(GetSceneTextState().backlog.size(), 2u);

    // A share this large fits no 32-bit position, and converting it would be undefined in C++; the
    // box is centred instead.
    Eval("_Message('Nowhere', false, 1e300)");
    ASSERT_EQ(CMenu::Menus().size(), 3u);
    EXPECT_EQ(CMenu::Menus().back()->y, rothmel::frame_menu::kCentred);
    EXPECT_NE(Eval("_Message('Where?', false, 'top')").find("error in function '_Message'"), std::string::npos);
}

}  // namespace
