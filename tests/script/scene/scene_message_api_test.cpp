// The message and flag commands as scripts call them, and the page-text lines of a record.
#include <gtest/gtest.h>

#include "app/frame_step.h"
#include "app/settings_values.h"
#include "app/startup.h"
#include "base/debug_log.h"
#include "script/scene/message_font_api.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_state.h"
#include "script/host/script_variables.h"
#include "script/script_test_support.h"

namespace {

// Runs the message, font and system-flag commands as script text and compares both the returned
// value, which Eval gives as a string, and the C++ state behind it. That state is the message
// windows, the backlog, the scene state and the frame loop's skipDraw. It is shared by all tests,
// so SetUp resets scene, windows and text once the host has started, and TearDown resets them in
// reverse before the host goes. Tests that change global settings set them again before they end.
// The last test calls AddMessageLines directly and needs no script host.
class SceneMessageApi : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        ResetSceneState();
        ResetMessageWindows();
        ResetSceneTextState(GetSceneTextState());
    }
    void TearDown() override
    {
        ResetSceneTextState(GetSceneTextState());
        ResetMessageWindows();
        ResetSceneState();
        ScriptTest::TearDown();
    }
};

TEST_F(SceneMessageApi, TextQueuesInTheCurrentWindow)
{
    EXPECT_EQ(Eval("return _text('one')"), "true");
    Eval("_text('two')");
    EXPECT_EQ(GetMessageWindows().Current().texts, (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_NE(Eval("_text(1, 2)").find("error in function '_text'."), std::string::npos);
}

TEST_F(SceneMessageApi, MessageLengthExpandsWordsAndSkipsTags)
{
    SetVar("Result", 123);
    // ab gives 2, one half of the braces 2 and e 1; the line break adds one more, which makes 6.
    // Both halves have two letters, so this does not show which one is counted.
    EXPECT_EQ(Eval("return _GetMsgLength('ab{cd/rd}\\r\\ne', true)"), "6");
    // The colour tag counts for nothing, and #0 counts as the three digits of Result, 123.
    EXPECT_EQ(Eval("return _GetMsgLength('[ff0000]#0', true)"), "3");
    EXPECT_EQ(Eval("return _GetMsgLength('', true)"), "0");
    EXPECT_EQ(Eval("return _GetMsgLength('[ff0000]abc', false)"), "3");
    EXPECT_NE(Eval("_GetMsgLength('abc', 2)").find("argument #2 is 'number'; 'boolean' expected."), std::string::npos);
}

TEST_F(SceneMessageApi, RecordLogAddsABacklogEntry)
{
    // The line break inside the text splits it into two backlog lines, and the second argument
    // becomes the entry's name.
    Eval("_RecordLog('A\\r\\nB', 'Rb', nil, nil)");
    const SceneTextState& state = GetSceneTextState();
    ASSERT_EQ(state.backlog.size(), 1u);
    EXPECT_EQ(state.backlog.back()->name, u"Rb");
    EXPECT_EQ(state.backlog.back()->lines, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_NE(Eval("_RecordLog({})").find("error in function '_RecordLog'."), std::string::npos);
}

TEST_F(SceneMessageApi, FlagNumbersOutsideTheTableAreIgnored)
{
    // The command returns the value from before the call, so switching the flag on gives false.
    // The call without a value then reports true and leaves the flag on.
    EXPECT_EQ(Eval("return _SetSystemFlag(3, true)"), "false");
    EXPECT_TRUE(SceneState.auto_mode);
    EXPECT_EQ(Eval("return _SetSystemFlag(3)"), "true");
    EXPECT_EQ(Eval("return _GetSystemFlag(3)"), "true");
    Eval("_ResetSystemFlag(3)");
    EXPECT_FALSE(SceneState.auto_mode);
    // Flag numbers run from 0 to 26. The list tries the neighbours on both sides, the lowest
    // 32-bit integer and 0/0, which is not a number in Lua; each must read as false and be ignored
    // on setting and resetting.
    for (const char* number : {"-1", "27", "-2147483648", "0/0"}) {
        EXPECT_EQ(Eval(std::string("return _SetSystemFlag(") + number + ", true)"), "false") << number;
        EXPECT_EQ(Eval(std::string("return _GetSystemFlag(") + number + ")"), "false") << number;
        Eval(std::string("_ResetSystemFlag(") + number + ")");
    }
    Eval("_ResetSystemFlag()");
    EXPECT_EQ(Eval("return _GetSystemFlag(0)"), "true");
}

TEST_F(SceneMessageApi, DebugMessageIsWrittenWholeWhileTheFlagIsSet)
{
    Eval("_SetSystemFlag(26, false)");
    // Reading the log also empties it, so the next search sees only what _DispDebugMsg wrote.
    TakeLog();
    Eval("_DispDebugMsg('hidden')");
    EXPECT_EQ(TakeLog().find("hidden"), std::string::npos);
    Eval("_SetSystemFlag(26, true)");
    // END stands behind 40000 characters, so a message cut at any shorter length would fail the
    // search.
    Eval("_DispDebugMsg(string.rep('x', 40000) .. 'END')");
    const std::string log = TakeLog();
    EXPECT_NE(log.find(std::string(40000, 'x') + "END"), std::string::npos);
}

TEST_F(SceneMessageApi, ScriptsCannotSetTheReadOnlyFlags)
{
    // The value is read first and not assumed, since the test only claims that the script cannot
    // change it.
    const std::int32_t before = GetSystemFlag(7);
    EXPECT_EQ(Eval("return _SetSystemFlag(7, true)"), "false");
    EXPECT_EQ(Eval("return _SetSystemFlag(22, true)"), "false");
    EXPECT_EQ(GetSystemFlag(7), before);
    EXPECT_EQ(GetSystemFlag(22), 0);
}

TEST_F(SceneMessageApi, ResetGivesEachFlagItsDefault)
{
    mainSettings.AdvEffectEnable = 0;
    mainSettings.MovieSkip = 1;
    // Each of these four flags is moved away from its default, so a reset that did nothing would
    // show.
    Eval("_SetSystemFlag(0, false) _SetSystemFlag(2, false) _SetSystemFlag(26, false) _SetSystemFlag(1, true)");
    Eval("for _, n in ipairs({0, 1, 2, 9, 10, 26}) do _ResetSystemFlag(n) end");
    EXPECT_EQ(GetSystemFlag(0), 1);
    EXPECT_EQ(GetSystemFlag(1), 0);
    EXPECT_EQ(GetSystemFlag(2), 1);
    EXPECT_EQ(GetSystemFlag(26), 1);
    // Flags 9 and 10 come back as 0 and 1, the values given to the two settings above, and not as
    // fixed defaults.
    EXPECT_EQ(GetSystemFlag(9), 0);
    EXPECT_EQ(GetSystemFlag(10), 1);
    mainSettings.AdvEffectEnable = 1;
    mainSettings.MovieSkip = 0;
}

TEST_F(SceneMessageApi, MultiMsgResetsTheWindowsOnlyWhenItChanges)
{
    // The flag is set before the text is queued, so a reset caused by this first call cannot
    // remove the text.
    Eval("_SetSystemFlag(19, false) _text('kept')");
    EXPECT_EQ(Eval("return _SetSystemFlag(19, false)"), "false");
    EXPECT_EQ(GetMessageWindows().Current().texts, (std::vector<std::u16string>{u"kept"}));
    // The false returned here is the old value, not a refusal: the change did happen, as the
    // emptied window shows.
    EXPECT_EQ(Eval("return _SetSystemFlag(19, true)"), "false");
    EXPECT_TRUE(GetMessageWindows().Current().texts.empty());
    Eval("_SetSystemFlag(19, false)");
}

TEST_F(SceneMessageApi, SkipRenderReachesTheFrameLoopsCopy)
{
    skipDraw = 0;
    Eval("_SetSystemFlag(16, true)");
    EXPECT_EQ(GetSystemFlag(16), 1);
    // The frame loop reads its own variable, so setting and resetting the flag must both carry
    // through to skipDraw.
    EXPECT_EQ(skipDraw, 1);
    Eval("_ResetSystemFlag(16)");
    EXPECT_EQ(GetSystemFlag(16), 0);
    EXPECT_EQ(skipDraw, 0);
}

TEST_F(SceneMessageApi, UpperFlagSelectsTheCurrentWindow)
{
    Eval("_SetSystemFlag(17, true)");
    EXPECT_EQ(GetMessageWindows().current, 1);
    Eval("_ResetSystemFlag(17)");
    EXPECT_EQ(GetMessageWindows().current, 0);
}

TEST_F(SceneMessageApi, TextSizesFollowTheBaseSize)
{
    const std::int32_t saved = messageFontHeight;
    messageFontHeight = 25;
    // A base height of 25 gives a font size of 27 and a text height of 39, which is 12 more. The
    // same 12 is added after scaling: 2.0 * 27 is 54, and the height is 66.
    EXPECT_EQ(Eval("return _GetTextFontSizeBase()"), "27");
    EXPECT_EQ(Eval("return _GetTextHeightBase()"), "39");
    Eval("_font(2.0, 700, true, false, true, 'DejaVu Serif', 300, 16, -1)");
    // The reference stays bound to the current window, so the checks after the later _font calls
    // see their results without fetching it again.
    const MessageWindowRecord& window = GetMessageWindows().Current();
    EXPECT_FALSE(window.follow_default_font);
    EXPECT_EQ(window.font.logfont.lfHeight, 54);
    EXPECT_EQ(window.font.logfont.lfWeight, 700);
    EXPECT_EQ(window.font.logfont.lfItalic, 1);
    EXPECT_EQ(window.font.logfont.lfStrikeOut, 1);
    EXPECT_EQ(std::u16string(window.font.logfont.lfFaceName), u"DejaVu Serif");
    // Each colour part keeps only its low 8 bits and is not clamped: 300 becomes 0x2C, 16 is 0x10
    // and -1 becomes 0xFF.
    EXPECT_EQ(window.text_colour, 0xFF2C10FFu);
    EXPECT_EQ(Eval("return _GetTextFontSize()"), "54");
    EXPECT_EQ(Eval("return _GetTextHeight()"), "66");
    Eval("_font(1.0, -1, false, false, false, '', 255, 255, 255)");
    EXPECT_TRUE(window.follow_default_font);
    EXPECT_EQ(window.font.logfont.lfHeight, 27);
    FontDescription expected = DefaultMessageFontDescription();
    EXPECT_EQ(std::u16string(window.font.logfont.lfFaceName), std::u16string(expected.logfont.lfFaceName));
    EXPECT_EQ(window.font.logfont.lfWeight, expected.logfont.lfWeight);
    // A scale too large for the height field must not overflow it; the height stays at the base
    // size of 27.
    Eval("_font(1e30, -1, false, false, false, '', 0, 0, 0)");
    EXPECT_EQ(window.font.logfont.lfHeight, 27);
    messageFontHeight = saved;
}

TEST_F(SceneMessageApi, EnterCursorSwitches)
{
    Eval("_SetEnterCursor(true, false, true)");
    EXPECT_EQ(EnterCursorSwitches(), (std::array<bool, 3>{true, false, true}));
    // A nil switch is accepted and counts as false.
    Eval("_SetEnterCursor(nil, false, false)");
    EXPECT_EQ(EnterCursorSwitches(), (std::array<bool, 3>{false, false, false}));
}

TEST(AddMessageLinesTest, BracketPrefixAfterATaggedLine)
{
    struct Case {
        std::vector<std::u16string> lines;
        std::u16string text;
        std::u16string added;
    };
    // A last line with a colour tag still in force makes the next line start with [], even an
    // empty one. No prefix is added when the new text opens with its own tag, when the last line
    // already ends in [], or when its ] has no [ before it.
    const Case cases[] = {
        {{}, u"first", u"first"},
        {{u"a[ff0000]b"}, u"next", u"[]next"},
        {{u"a[ff0000]b"}, u"", u"[]"},
        {{u"a[ff0000]b"}, u"[00ff00]own", u"[00ff00]own"},
        {{u"]starts"}, u"next", u"next"},
        {{u"a[]"}, u"next", u"next"},
        {{u"plain"}, u"next", u"next"},
    };
    // Each case is copied because AddMessageLines appends to the lines it is given and the table
    // is const.
    for (Case c : cases) {
        AddMessageLines(c.lines, c.text);
        EXPECT_EQ(c.lines.back(), c.added);
    }
}

}  // namespace
