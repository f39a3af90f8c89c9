// The scene's flow and layout commands as scripts call them: their arguments, their effect on
// the scene state, and the scene update's answer to them (curtain and strict waits, the cancel
// label, the restart from "start").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/startup.h"
#include "base/registry_settings.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_control_api.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"

namespace {

// Runs the flow and layout commands in two ways: directly through Eval, checking what they store
// in SceneState, and from a small story script whose loop is stepped by Frame. Step then tells
// whether the script went on or was held by a page, a curtain or a strict wait. Stepping needs a
// scene process, so StartScene comes before Frame and Step. Input, settings and letterbox are
// globals that the fixture swaps and puts back.
constexpr std::uint32_t kEscape = 0x1B;

class SceneControlApi : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The commands read input through this global pointer; TearDown clears it before input_ is
        // destroyed with the fixture.
        diApplication = &input_;
        savedSettings_ = mainSettings;
        savedLetterbox_ = letterboxRect;
        // With effects off a strict wait sets no deadline, so the waiting tests need this on.
        mainSettings.AdvEffectEnable = 1;
        // At 1 a curtain would leave skip mode running; the curtain tests start from 0.
        mainSettings.MsgSkipLowCancel = 0;
        mainSettings.TextSpeed = 0;
        Start();
        ResetScenePage();
        ResetSceneTextState(GetSceneTextState());
        ResetSceneState();
    }
    void TearDown() override
    {
        ResetSceneLayer();
        // 0 brings back the default of 28 columns.
        Eval("_SetTextColumn(0)");
        diApplication = nullptr;
        letterboxRect = savedLetterbox_;
        mainSettings = savedSettings_;
        ScriptTest::TearDown();
    }

    // A scene whose loop runs `steps` in turn, one a step, and counts them in `step`.
    void StartScene(const std::string& steps)
    {
        // The loop, jump and exist functions carry the script's file name. The counter rises on
        // each call of the loop, even past the end of the list, so a test can see that the script
        // ran again without giving it more work.
        WriteScript("story", "step = 0\n"
                             "steps = {" + steps + "}\n"
                             "function _story_jump_(label) end\n"
                             "function _story_exist_(label) return true end\n"
                             "function _story_loop_(label)\n"
                             "  step = step + 1\n"
                             "  if steps[step] then steps[step]() end\n"
                             "  return nil\n"
                             "end\n");
        ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    }
    void Frame(double delta = 1.0 / 60)
    {
        // The old keys are copied before the new ones are set, so Escape reads as up in the last
        // frame and down in this one: a fresh press.
        std::copy(std::begin(input_.keys), std::end(input_.keys), std::begin(input_.prev_keys));
        input_.keys[kEscape] = pressEscape_ ? 0x80 : 0;
        // One request presses the key for one frame; the next Frame releases it.
        pressEscape_ = false;
        // Updates the topmost process alone; the list must not be empty.
        ProcessList().back()->Update(delta);
    }
    // Needs StartScene first: an unset global comes back as "nil", on which stoi throws.
    int Step() { return std::stoi(Eval("return step")); }

    MainSettings savedSettings_;
    RECT savedLetterbox_{};
    DIApplication input_;
    bool pressEscape_ = false;
};

// Looks for two fragments, the function's name and the closing "expected.", so the wording between
// them may change.
bool RaisesError(const std::string& result, const std::string& function)
{
    return result.find("error in function '" + function + "'.") != std::string::npos &&
           result.find("expected.") != std::string::npos;
}

TEST_F(SceneControlApi, WrongArgumentsRaiseTheCommandsError)
{
    struct Case {
        const char* call;
        const char* function;
    };
    // The rows mix wrong types with too few and too many arguments. Optional arguments show up as
    // rows that fail just at the extra one, such as the third of _curtain.
    const Case cases[] = {
        {"_curtain(true)", "_curtain"},
        {"_curtain('x', 1)", "_curtain"},
        {"_curtain(true, 1, 2)", "_curtain"},
        {"_strict_wait()", "_strict_wait"},
        {"_strict_wait(1, 'yes')", "_strict_wait"},
        {"_strict_wait(1, true, 3)", "_strict_wait"},
        {"_FromStartScript(1)", "_FromStartScript"},
        {"_SetCancelLabel({})", "_SetCancelLabel"},
        {"_SetCancelLabel('a', 'b')", "_SetCancelLabel"},
        {"_GetCancelLabel(1)", "_GetCancelLabel"},
        {"_IsCancelInput(1)", "_IsCancelInput"},
        {"_SetTextDrawPoint(1)", "_SetTextDrawPoint"},
        {"_SetTextDrawPoint('a', 2)", "_SetTextDrawPoint"},
        {"_SetTextColumn()", "_SetTextColumn"},
        {"_SetTextColumn(1, 2)", "_SetTextColumn"},
        {"_GetTextColumn(1)", "_GetTextColumn"},
    };
    // The second Eval belongs to the failure message and runs only when the check fails.
    for (const Case& c : cases)
        EXPECT_TRUE(RaisesError(Eval(c.call), c.function)) << c.call << ": " << Eval(c.call);
    // A refused call must not have acted on its valid arguments: _curtain(true, 1, 2) leaves no
    // wait and _FromStartScript(1) no restart.
    EXPECT_FALSE(SceneState.restart_requested);
    EXPECT_EQ(SceneState.curtain_wait, 0.0);
}

TEST_F(SceneControlApi, DrawPointAndColumnsAreStored)
{
    struct Case {
        const char* call;
        std::int32_t x, y, columns;
    };
    // -10000 is the lowest coordinate kept; -10001 and below become unset, each axis on its own.
    // Zero or negative columns mean the default 28.
    const Case cases[] = {
        {"_SetTextDrawPoint(40, 12)", 40, 12, 28},
        {"_SetTextDrawPoint(-10001, 7)", kTextDrawPointUnset, 7, 28},
        {"_SetTextDrawPoint(-10000, -20000)", -10000, kTextDrawPointUnset, 28},
        {"_SetTextColumn(12)", kTextDrawPointUnset, kTextDrawPointUnset, 12},
        {"_SetTextColumn(0)", kTextDrawPointUnset, kTextDrawPointUnset, 28},
        {"_SetTextColumn(-3)", kTextDrawPointUnset, kTextDrawPointUnset, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ResetSceneState();
        // Rows that set only the point expect 28 columns, so a count left by an earlier row has to
        // go.
        Eval("_SetTextColumn(0)");
        Eval(c.call);
        EXPECT_EQ(SceneState.text_draw_x, c.x);
        EXPECT_EQ(SceneState.text_draw_y, c.y);
        EXPECT_EQ(Eval("return _GetTextColumn()"), std::to_string(c.columns));
    }
    Eval("_SetTextDrawPoint(5, 6)");
    ResetSceneState();
    EXPECT_EQ(SceneState.text_draw_x, kTextDrawPointUnset) << "the scene's reset clears the point";
}

TEST_F(SceneControlApi, CancelLabelNeedsASceneProcess)
{
    // Without a scene process there is nowhere to keep the label: the call raises no error and the
    // label reads back as nil.
    EXPECT_EQ(Eval("_SetCancelLabel('back') return _GetCancelLabel()"), "nil");
    EXPECT_EQ(Eval("return _IsCancelInput()"), "false");
    StartScene("");
    EXPECT_EQ(Eval("_SetCancelLabel('back') return _GetCancelLabel()"), "back");
    // Raised by hand to show that exchanging one label for another keeps the flag, while an empty
    // label clears both.
    TopSceneProcess()->cancelInput = 1;
    EXPECT_EQ(Eval("_SetCancelLabel('other') return _IsCancelInput()"), "true");
    EXPECT_EQ(Eval("_SetCancelLabel('') return _GetCancelLabel()"), "nil");
    EXPECT_EQ(Eval("return _IsCancelInput()"), "false");
    // Leaving the argument out removes the label just as the empty string does.
    Eval("_SetCancelLabel('back') _SetCancelLabel()");
    EXPECT_EQ(Eval("return _GetCancelLabel()"), "nil");
}

// A cancel on a waiting page with a label raises the flag and lets the script go on; without a
// label the same key leaves the page waiting.
TEST_F(SceneControlApi, CancelOnAWaitingPageRaisesTheFlag)
{
    // The empty second function gives the counter somewhere to go once the page ends.
    StartScene("function() _text('Page.') _page(1, 0) end, function() end");
    Frame();
    ASSERT_EQ(Step(), 1);
    ASSERT_TRUE(SceneState.click_wait);
    pressEscape_ = true;
    Frame();
    // A frame with the key up, so that the later press counts as a new one.
    Frame();
    EXPECT_EQ(Step(), 1) << "no label: the page still waits";
    EXPECT_EQ(Eval("return _IsCancelInput()"), "false");
    Eval("_SetCancelLabel('back')");
    pressEscape_ = true;
    Frame();
    EXPECT_EQ(Eval("return _IsCancelInput()"), "true");
    EXPECT_EQ(Step(), 2) << "the page ends in the same frame";
}

// The key the player assigned to cancelling asks as Escape does.
TEST_F(SceneControlApi, ThePlayersCancelKeyRaisesTheFlag)
{
    // Has to run before kCustomCancelKey is used as an index into the key table.
    AssignCustomKeys();
    StartScene("function() _text('Page.') _page(1, 0) end, function() end");
    Frame();
    ASSERT_TRUE(SceneState.click_wait);
    Eval("_SetCancelLabel('back')");
    // Set before Frame copies the keys, so this key is down in both the old and the new table,
    // unlike Escape, and the cancel is still taken.
    input_.keys[kCustomCancelKey] = 0x80;
    Frame();
    input_.keys[kCustomCancelKey] = 0;
    EXPECT_EQ(Eval("return _IsCancelInput()"), "true");
    EXPECT_EQ(Step(), 2);
}

TEST_F(SceneControlApi, CurtainHoldsTheScriptWithALetterbox)
{
    // Margins of 80 pixels at the sides; a curtain waits only when there is a margin to cover.
    letterboxRect = RECT{80, 0, 1200, 720};
    StartScene("function() _curtain(true, 0.3) end, function() end");
    SceneState.skip_mode = true;
    // A zero step keeps the whole 0.3 seconds, so the value can be compared before time is taken
    // off.
    Frame(0);
    ASSERT_EQ(Step(), 1);
    EXPECT_DOUBLE_EQ(SceneState.curtain_wait, 0.3);
    EXPECT_FALSE(SceneState.skip_mode) << "the curtain ends skip mode";
    Frame(0.2);
    EXPECT_EQ(Step(), 1);
    // 0.3 - 0.2 leaves 0.1, and this step goes past it: the wait ends at exactly 0, not below, and
    // the script runs in the same frame.
    Frame(0.2);
    EXPECT_EQ(SceneState.curtain_wait, 0.0);
    EXPECT_EQ(Step(), 2);
    // A negative length falls back to half a second.
    Eval("_curtain(nil, -1)");
    EXPECT_DOUBLE_EQ(SceneState.curtain_wait, 0.5);
}

TEST_F(SceneControlApi, CurtainWithoutAMarginOnlyEndsSkipping)
{
    letterboxRect = RECT{0, 0, 1280, 720};
    SceneState.skip_mode = true;
    Eval("_curtain(true, 2)");
    EXPECT_EQ(SceneState.curtain_wait, 0.0);
    EXPECT_FALSE(SceneState.skip_mode);
    // With this setting the curtain no longer ends skip mode.
    mainSettings.MsgSkipLowCancel = 1;
    SceneState.skip_mode = true;
    Eval("_curtain(true, 2)");
    EXPECT_TRUE(SceneState.skip_mode);
}

TEST_F(SceneControlApi, StrictWaitSetsTheDeadlineAndState)
{
    struct Case {
        const char* call;
        int effects;
        bool skipping;
        double wait;  // expected seconds from now; negative: no deadline
        std::int32_t state;
    };
    // A negative time or disabled effects leave no deadline and state -1. Skipping shortens the
    // two seconds to 0.0001 but keeps state 1, so the script still passes through the wait.
    const Case cases[] = {
        {"_strict_wait(2)", 1, false, 2.0, 0},
        {"_strict_wait(2, true)", 1, false, 2.0, 1},
        {"_strict_wait(2, false)", 1, false, 2.0, 0},
        {"_strict_wait(-1, true)", 1, false, -1, -1},
        {"_strict_wait(2, true)", 0, false, -1, -1},
        {"_strict_wait(2, true)", 1, true, 0.0001, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ResetSceneState();
        mainSettings.AdvEffectEnable = c.effects;
        SceneState.skipping = c.skipping;
        // The clock runs on during the call, so the deadline is checked against a window: for 2
        // seconds, from before + 2 up to, but not including, the time afterwards + 2.5.
        const double before = GetElapsedSeconds();
        Eval(c.call);
        if (c.wait < 0) {
            // 0.0 stands for no deadline.
            EXPECT_EQ(SceneState.strict_wait_deadline, 0.0);
        } else {
            EXPECT_GE(SceneState.strict_wait_deadline, before + c.wait);
            EXPECT_LT(SceneState.strict_wait_deadline, GetElapsedSeconds() + c.wait + 0.5);
        }
        EXPECT_EQ(SceneState.strict_wait_state, c.state);
    }
    ResetSceneState();
    SceneState.replaying = true;
    Eval("_strict_wait(2, true)");
    EXPECT_EQ(SceneState.strict_wait_deadline, 0.0) << "a replay does not wait";
}

TEST_F(SceneControlApi, StrictWaitHoldsTheScriptUntilItsDeadline)
{
    StartScene("function() _strict_wait(0.2, true) end, function() end");
    Frame();
    ASSERT_EQ(Step(), 1);
    Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Eval("return _GetSystemFlag(22)"), "false");
    // The deadline is a point on the elapsed-time clock, so the test moves it into the past
    // instead of sleeping.
    SceneState.strict_wait_deadline = GetElapsedSeconds() - 1;
    Frame();
    EXPECT_EQ(Step(), 2);
}

TEST_F(SceneControlApi, FromStartScriptRestartsAtStartsRestartEntry)
{
    // Only the label 'restart' exists here, so the scene can enter this script at that entry and
    // no other.
    WriteScript("start", "function _start_jump_(label) restarted = label end\n"
                         "function _start_exist_(label) return label == 'restart' end\n"
                         "function _start_loop_(label) return nil end\n");
    StartScene("function() _FromStartScript() end");
    Frame();
    // One frame both takes the request and starts the new script, so a process is there again at
    // once.
    ASSERT_FALSE(ProcessList().empty());
    EXPECT_FALSE(SceneState.restart_requested) << "the restart's reset clears the request";
    // Index 0 is the top of the script stack, where "start" must have replaced the story.
    const char16_t* top = GetStackScriptName(0);
    ASSERT_NE(top, nullptr);
    EXPECT_NE(std::u16string(top).find(u"start"), std::u16string::npos);
}

}  // namespace
