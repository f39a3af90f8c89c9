// The choice menu: `_param` marks and shortcuts, `_select` with its cursor callback, the decided
// and cancelled choices with their variables, records and backlog entries, the replay's answers
// and the menu's height.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_services.h"
#include "framework/recording_device.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/text_services.h"
#include "input/input_devices.h"
#include "script/scene/choice_menu.h"
#include "script/scene/scene_links.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_replay.h"
#include "script/scene/message_record.h"
#include "script/scene/read_records.h"
#include "script/scene/scene_state.h"
#include "script/host/script_variables.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"
#include "ui/frame_menu_input.h"

namespace {

namespace fm = rothmel::frame_menu;

// One row of the mark table. When discard is true the test stops after checking it, so the
// remaining fields of such a row are filler.
struct MarksCase {
    const char16_t* text;
    bool discard;
    std::uint32_t flags;
    std::int32_t colour;
    bool default_cursor;
    const char16_t* shown;
    std::vector<std::uint8_t> keys;
};

class ParamMarksTest : public ::testing::TestWithParam<MarksCase> {};

TEST_P(ParamMarksTest, MarksGiveFlagsColourTextAndKeys)
{
    const MarksCase& c = GetParam();
    const ParamMarks marks = ReadParamMarks(c.text);
    ASSERT_EQ(marks.discard, c.discard);
    // A discarded label has no item to describe, so its flags, text and keys are not compared.
    if (c.discard)
        return;
    EXPECT_EQ(marks.flags, c.flags);
    EXPECT_EQ(marks.colour, c.colour);
    EXPECT_EQ(marks.default_cursor, c.default_cursor);
    EXPECT_EQ(ParamDisplayText(marks), std::u16string(c.shown));
    EXPECT_EQ(ShortcutKeyCodes(marks.key), c.keys);
}

constexpr std::int32_t kMark = kChoiceMarkColour;
constexpr std::int32_t kPlain = kChoiceDefaultColour;

// The label "&+1Yes" takes the key 1 and shows it in brackets, while "&-2Two" keeps its key but
// hides it. A digit has two key codes, main row and keypad ('1' and 0x61), and a letter has its
// capital. The space after the key in "&a Apple" stays in the text. A digit without "&" is plain
// text, and a character that cannot be a key stays in the label with no shortcut. Marks with
// nothing after them discard the item just as an empty label does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamMarksTest,
    ::testing::Values(MarksCase{u"&+1Yes", false, 0, kPlain, false, u" Yes(1) ", {'1', 0x61}},
                      MarksCase{u"!*No", false, 0x8, kMark, true, u" No ", {}},
                      MarksCase{u"&-2Two", false, 0, kPlain, false, u" Two ", {'2', 0x62}},
                      MarksCase{u"&a Apple", false, 0, kPlain, false, u"  Apple(a) ", {'A'}},
                      MarksCase{u"+@Centre", false, 0x14, kMark, false, u" Centre ", {}},
                      MarksCase{u"&+1はい", false, 0, kPlain, false, u" はい(1) ", {'1', 0x61}},
                      MarksCase{u"1 more", false, 0, kPlain, false, u" 1 more ", {}},
                      MarksCase{u"", true, 0, kPlain, false, u"", {}},
                      MarksCase{u"!*", true, 0, kPlain, false, u"", {}},
                      MarksCase{u"&+", true, 0, kPlain, false, u"", {}},
                      MarksCase{u"&+\x3042Yes", false, 0, kPlain, false, u" \x3042Yes ", {}}));

TEST(ParamMarks, LongTextIsCutWithoutSplittingAPair)
{
    // The display text gains a leading space, so the high half of the pair becomes unit 4095 and
    // the low half unit 4096. A plain cut at 4095 units would leave half a character at the end.
    std::u16string text(4093, u'x');
    text += u"\xD83D\xDE00tail";
    const std::u16string shown = ParamDisplayText(ReadParamMarks(text));
    EXPECT_LE(shown.size(), 4095u);
    EXPECT_NE(shown.back(), u'\xD83D');
}

// limit and top bound the space on screen, font is the text height, count is the number of items
// and rows is the expected result.
struct RowsCase {
    std::int32_t limit, top, font, count, rows;
};

class ChoiceRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ChoiceRowsTest, RowsFitBetweenTopAndLimit)
{
    const RowsCase& c = GetParam();
    EXPECT_EQ(ChoiceMenuRows(c.limit, c.top, c.font, c.count), c.rows);
}

// The first two rows have the same 300 units between top and limit and so the same 6 rows, which
// shows that the distance counts and not the position. Three items cap the result at 3. Too little
// space, or a font height of 0, still gives one row.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceRowsTest,
                         ::testing::Values(RowsCase{300, 0, 24, 10, 6}, RowsCase{400, 100, 24, 10, 6},
                                           RowsCase{300, 0, 24, 3, 3}, RowsCase{100, 0, 24, 10, 1},
                                           RowsCase{0, 0, 24, 5, 1}, RowsCase{300, 0, 0, 4, 1}));

// Runs choice scripts against a real menu with a substitute keyboard and a recorder for sounds.
// The choice, scene and replay states live outside the fixture, so they are reset before each test
// to keep one test's record or backlog out of the next.
class ChoiceMenuTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The save scope needs the base fixture's folder, so it is created after the base set-up
        // and released before the base tear-down.
        saves_.emplace(folder_);
        ClearChoiceRecord();
        // The input code reads the keyboard through this global pointer. It points into the
        // fixture, so TearDown must clear it before the object goes away.
        diApplication = &input_;
        // The callback captures this fixture, which is why TearDown removes it again.
        rothmel::app::ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.emplace_back(name); };
        Start();
        ResetSceneState();
        GetSceneReplayState() = SceneReplayState{};
        ResetChoiceState();
        ResetSceneTextState(GetSceneTextState());
    }
    void TearDown() override
    {
        ResetChoiceState();
        ClearChoiceRecord();
        rothmel::app::ShellServices().devices.play_sound_once = nullptr;
        diApplication = nullptr;
        saves_.reset();
        ScriptTest::TearDown();
    }

    // Searches the list of frame menus by type and returns the first choice menu, or null when
    // none is open. Tests ask again after a decision or cancel instead of using the pointer they
    // already hold.
    static CSelectMenu* OpenChoice()
    {
        for (fm::CMenu* menu : fm::CMenu::Menus()) {
            if (auto* choice = dynamic_cast<CSelectMenu*>(menu))
                return choice;
        }
        return nullptr;
    }

    // One input step of the active menu with these keys held (and nothing held before). A menu
    // opened by a key waits for one step with nothing held.
    static void Release() { Step({}); }
    // The array is indexed by virtual-key code and 0x80 marks a key as down. The tests use 0x26
    // for Up, 0x28 for Down, 0x0D for Enter and 0x1B for Escape.
    static void Step(std::initializer_list<std::uint8_t> keys)
    {
        fm::frame_menu_input_t in;
        for (std::uint8_t key : keys)
            in.keys[key] = 0x80;
        fm::InputStep(1.0 / 60, in);
    }

    // The shortcut poll reads the keyboard state of the input devices.
    void PressShortcut(std::uint8_t key)
    {
        // The key goes into the device state while the menu's own input stays empty, so a decision
        // can come only from the shortcut poll. It is released afterwards so that the next step
        // does not see it again.
        input_.keys[key] = 0x80;
        Step({});
        input_.keys[key] = 0;
    }

    // The pointer is borrowed from the backlog, which keeps ownership, and is null when nothing
    // has been logged.
    const MessageRecord* LastBacklogEntry() const
    {
        const auto& backlog = GetSceneTextState().backlog;
        return backlog.empty() ? nullptr : backlog.back().get();
    }

    // Optional because the folder it needs is not ready until SetUp runs.
    std::optional<SaveFolderScope> saves_;
    DIApplication input_;
    std::vector<std::string> sounds_;
};

TEST_F(ChoiceMenuTest, ParamItemTakesDisplayTextCodeAndColour)
{
    // Without a _select the three items stay in the pending menu, which OpenChoice already finds.
    // The code goes to help_value and the colour to value.
    ASSERT_EQ(Eval("_param('&+1Yes', 10) _param('!*No', 11, 'help') _param('@Maybe', 12) return 0"), "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 3u);
    EXPECT_EQ(menu->items()[0].text, u" Yes(1) ");
    EXPECT_EQ(menu->items()[0].help_value, 10);
    EXPECT_EQ(menu->items()[0].value, kChoiceDefaultColour);
    EXPECT_EQ(menu->items()[1].flags, kChoiceItemDisabled);
    EXPECT_EQ(menu->items()[1].value, kChoiceMarkColour);
    EXPECT_EQ(menu->items()[1].help, u"help");
    EXPECT_EQ(menu->items()[2].flags, kChoiceItemHighlighted);
    // The "!" in "!*No" asks for the starting cursor and gives that item's index, 1, while "*"
    // disables it.
    EXPECT_EQ(GetChoiceState().default_cursor, 1);
}

TEST_F(ChoiceMenuTest, ShortcutKeyAndKeypadKeyPickTheItem)
{
    for (const std::uint8_t key : {std::uint8_t{'1'}, std::uint8_t{0x61}}) {
        SCOPED_TRACE(key);
        ResetSceneState();
        // The first pass leaves "Result" at 1, so a different value is stored to prove that each
        // key sets it anew.
        SetVar("Result", 99);
        ASSERT_EQ(Eval("_param('Other', 5) _param('&+1Yes', 10) _select(1, false, 0) return 0"), "0");
        ASSERT_NE(OpenChoice(), nullptr);
        PressShortcut(key);
        EXPECT_EQ(OpenChoice(), nullptr);
        // "Result" is the zero-based position of the item in the menu, and "Code" is the number
        // given to _param.
        EXPECT_EQ(GetVar("Result"), 1);
        EXPECT_EQ(GetVar("Code"), 10);
    }
}

TEST_F(ChoiceMenuTest, DefaultCursorOnADisabledItemStepsOverIt)
{
    // C at index 2 asks for the cursor but is disabled, so the cursor starts on D at index 3. Up
    // then passes over index 2 again and lands on B at index 1.
    ASSERT_EQ(Eval("_param('A', 1) _param('B', 2) _param('!*C', 3) _param('D', 4) _select(1, false, 0) return 0"), "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->cursor, 3);
    Release();
    Step({0x26});
    EXPECT_EQ(menu->cursor, 1);
}

TEST_F(ChoiceMenuTest, EmptyParamDiscardsThePendingMenu)
{
    ASSERT_EQ(Eval("_param('A', 1) _param('B', 2) return 0"), "0");
    ASSERT_NE(OpenChoice(), nullptr);
    // An empty label closes the whole pending menu, including the items added before it. The
    // following _select then holds just its own "X", not three items.
    ASSERT_EQ(Eval("_param('', 0) return 0"), "0");
    EXPECT_EQ(OpenChoice(), nullptr);
    EXPECT_EQ(GetChoiceState().pending, nullptr);
    ASSERT_EQ(Eval("_select(2, false, 0, 'X') return 0"), "0");
    ASSERT_NE(OpenChoice(), nullptr);
    EXPECT_EQ(OpenChoice()->items().size(), 1u);
}

TEST_F(ChoiceMenuTest, SelectWithCallbackReportsMovesAndDecidesTheSecondItem)
{
    // The "$" makes the first string the name of a Lua callback and not a label, which leaves two
    // items. OnMove appends "index:code " at each call, so moving down to B adds "1:1 ".
    ASSERT_EQ(Eval("moves = '' function OnMove(i, c) moves = moves .. i .. ':' .. c .. ' ' end "
                   "_select(5, true, 0, '$OnMove', 'A', 'B') return 0"),
              "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items().size(), 2u);
    EXPECT_EQ(menu->items()[0].text, u" A ");
    EXPECT_EQ(menu->items()[1].text, u" B ");
    // Items named directly in _select have no code argument, so their position serves as the code.
    EXPECT_EQ(menu->items()[0].help_value, 0);
    EXPECT_EQ(menu->items()[1].help_value, 1);
    Release();
    Step({0x28});
    // Searched for and not compared whole, so that reports made before this move do not matter.
    EXPECT_NE(Eval("return moves").find("1:1 "), std::string::npos);
    Step({0x0D});
    EXPECT_EQ(OpenChoice(), nullptr);
    EXPECT_EQ(GetVar("Result"), 1);
    EXPECT_EQ(GetVar("Code"), 1);
    ASSERT_FALSE(SceneState.recorded_choices.empty());
    // The pair is "Result" then "Code", the order in which a replay reads it back.
    EXPECT_EQ(SceneState.recorded_choices.back(), std::make_pair(1, 1));
    const MessageRecord* entry = LastBacklogEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, u"選択");
    ASSERT_FALSE(entry->lines.empty());
    EXPECT_NE(entry->lines.front().find(u"B"), std::u16string::npos);
    // Exactly one sound is expected, for the decision; moving the cursor must not add one.
    EXPECT_EQ(sounds_, std::vector<std::string>{"se001"});
    EXPECT_FALSE(GetChoiceState().shown);
}

// Items that cannot be chosen (flags 1, 8, 0x10) draw in the text style with grey icons, the
// others without; bits 0-2 of the style are cleared on every item and, with the grey bit, once
// the menu is drawn.
TEST_F(ChoiceMenuTest, TheTextStyleGreysTheItemsThatCannotBeChosen)
{
    ASSERT_EQ(Eval("_select(1, false, 0, 'A') return 0"), "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    constexpr std::uint32_t kLow = 0x7;
    constexpr std::uint32_t kGrey = TEXT_GREY_ICONS;
    // The bits under test are removed first, so each expected style can be written as base with or
    // without the grey bit.
    const std::uint32_t base = menu->text_style & ~(kLow | kGrey);
    struct StyleCase {
        std::uint32_t item_flags;
        std::uint32_t before;
        std::uint32_t after;
    };
    // Each starting style differs from the expected one or already equals it, to show that the
    // grey bit is set or cleared whatever was there before. For example, flag 0x10 with base | 0x2
    // loses the low bit and gains grey, while flag 0x4 with grey set loses grey.
    for (const StyleCase& c : {StyleCase{0x1, base | kLow, base | kGrey}, StyleCase{0x8, base, base | kGrey},
                               StyleCase{0x10, base | 0x2, base | kGrey}, StyleCase{0x18, base | kGrey, base | kGrey},
                               StyleCase{0x0, base | kGrey | 0x5, base}, StyleCase{0x4, base | kGrey, base},
                               StyleCase{0x20, base | 0x1, base}}) {
        SCOPED_TRACE(c.item_flags);
        fm::menu_item_t item;
        item.flags = c.item_flags;
        // The message carries the record's address as an integer, so the record and the item it
        // points to must outlive the call.
        const fm::item_draw_t record{0, &item, RECT{}, false};
        menu->text_style = c.before;
        EXPECT_EQ(menu->Call(fm::kDrawItem, reinterpret_cast<std::intptr_t>(&record)), 0);
        EXPECT_EQ(menu->text_style, c.after);
    }
    menu->text_style = base | kGrey | kLow;
    EXPECT_EQ(menu->Call(fm::kAfterDraw, 0), 0);
    EXPECT_EQ(menu->text_style, base);
}

// On screen: the icon after a colour tag is in that colour's grey on the items marked "*" and
// "@", and white on a plain one.
TEST_F(ChoiceMenuTest, IconsOfItemsThatCannotBeChosenAreDrawnGrey)
{
    rothmel::test::recording_device_t device;
    ASSERT_TRUE(StartGdiPlus());
    std::vector<D3DCOLOR> tints;
    FontIconHook().has_texture = [](D3DFont_UserIcon*) { return true; };
    // Keeps the tint of each icon in drawing order instead of drawing it. The lambda refers to the
    // local vector, so the hooks have to be emptied before the test returns.
    FontIconHook().draw_cell = [&](D3DFont_UserIcon*, std::int32_t, const D3DRECTF&, D3DCOLOR tint) {
        tints.push_back(tint);
        return S_OK;
    };
    ASSERT_EQ(Eval("_param('*[FF402010]{1}', 1) _param('@[FF402010]{1}', 2) _param('[FF402010]{1}', 3) "
                   "_select(1, false, 0) return 0"),
              "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    fm::DrawMenu(*menu);
    constexpr D3DCOLOR kGreyOfTag = 0xFF282828u;  // (0x40 + 0x10) / 2 of the tag's colour
    EXPECT_EQ(tints, (std::vector<D3DCOLOR>{kGreyOfTag, kGreyOfTag, 0xFFFFFFFFu}));
    // The menu's style must not stay grey after drawing, or later text in that style would inherit
    // it.
    EXPECT_EQ(menu->text_style & TEXT_GREY_ICONS, 0u);
    FontIconHook() = {};
    ResetChoiceState();
    StopGdiPlus();
}

TEST_F(ChoiceMenuTest, DecidedChoiceIsRememberedByIdAndCode)
{
    // The choice is remembered under the _select id 4 and the code of the decided item. Moving
    // down once picks B, so code 9 is found afterwards and code 7 is not.
    ASSERT_EQ(Eval("_param('A', 7) _param('B', 9) _select(4, false, 0) return 0"), "0");
    EXPECT_FALSE(IsChoiceRemembered(u"", 4, 9));
    Release();
    Step({0x28});
    Step({0x0D});
    EXPECT_TRUE(IsChoiceRemembered(u"", 4, 9));
    EXPECT_FALSE(IsChoiceRemembered(u"", 4, 7));
}

TEST_F(ChoiceMenuTest, CancelOnlyWhenCancelable)
{
    ASSERT_EQ(Eval("_select(1, false, 0, 'A', 'B') return 0"), "0");
    Release();
    Step({0x1B});
    ASSERT_NE(OpenChoice(), nullptr);
    EXPECT_TRUE(sounds_.empty());
    // The refused Escape left the first menu open, so it is removed before the cancelable one is
    // made.
    ResetChoiceState();

    ASSERT_EQ(Eval("_select(1, true, 0, 'A', 'B') return 0"), "0");
    Release();
    Step({0x1B});
    EXPECT_EQ(OpenChoice(), nullptr);
    // A cancel stores -1 in both variables and records the pair too, so a replay can tell it from
    // a real item, whose index starts at 0.
    EXPECT_EQ(GetVar("Result"), -1);
    EXPECT_EQ(GetVar("Code"), -1);
    EXPECT_EQ(SceneState.recorded_choices.back(), std::make_pair(-1, -1));
    const MessageRecord* entry = LastBacklogEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, u"選択");
    ASSERT_FALSE(entry->lines.empty());
    EXPECT_EQ(entry->lines.front(), u"キャンセル");
    EXPECT_EQ(sounds_, std::vector<std::string>{"se002"});
}

TEST_F(ChoiceMenuTest, ReplayAnswersFromTheRecordAndLogsWhenItRunsOut)
{
    SceneState.replaying = true;
    // During a replay the recorded pair answers the choice: neither _param nor _select opens a
    // menu, and {1, 1} goes straight to "Result" and "Code".
    SceneState.recorded_choices = {{1, 1}};
    ASSERT_EQ(Eval("_param('A', 0) _select(3, false, 0, 'A', 'B') return 0"), "0");
    EXPECT_EQ(OpenChoice(), nullptr);
    EXPECT_EQ(GetVar("Result"), 1);
    EXPECT_EQ(GetVar("Code"), 1);
    // Drops what was logged so far, so that the next check sees just the second _select.
    TakeLog();
    ASSERT_EQ(Eval("_select(3, false, 0, 'A', 'B') return 0"), "0");
    EXPECT_NE(TakeLog().find("Script Loading Error. select(3)"), std::string::npos);
    // With no pair left the choice logs an error and leaves "Result" as the earlier answer set it.
    EXPECT_EQ(GetVar("Result"), 1);
}

TEST_F(ChoiceMenuTest, ALinkAndAChoiceReplayFromOneRecordInOrder)
{
    // Links and choices share one list and one read position. The link takes {0, 7}, giving code
    // 7, and the choice then takes {1, 1}.
    SceneState.recorded_choices = {{0, 7}, {1, 1}};
    SceneState.replaying = true;
    Eval("_setlink('lantern', 7) _startlink(false, '')");
    EXPECT_EQ(GetVar("Code"), 7);
    Eval("_select(3, false, 0, 'A', 'B')");
    EXPECT_EQ(GetVar("Result"), 1) << "the choice reads the pair after the link's";
    EXPECT_EQ(GetVar("Code"), 1);
}

// Choices and links need the player: a skip to the next stop ends at them, and a choice still
// shows its menu.
TEST_F(ChoiceMenuTest, ASkipToTheNextStopEndsAtChoicesAndLinks)
{
    const struct {
        const char* chunk;
        bool menu;
    } cases[] = {
        {"_param('A', 0)", true},
        {"_select(3, false, 0, 'A', 'B')", true},
        {"_setlink('lantern', 7)", false},
        {"_startlink(false, '')", false},
    };
    for (const auto& c : cases) {
        // Set up again for each call because the end of the loop clears the scene state, replaying
        // flag included.
        SceneState.replaying = true;
        GetSceneReplayState() = SceneReplayState{};
        GetSceneReplayState().skipping_to_stop = true;
        Eval(c.chunk);
        EXPECT_TRUE(GetSceneReplayState().stop_requested) << c.chunk;
        EXPECT_EQ(OpenChoice() != nullptr, c.menu) << c.chunk;
        ResetChoiceState();
        ResetSceneLinks();
        SceneState = SceneStateRecord{};
    }
    GetSceneReplayState() = SceneReplayState{};
}

// A page, a choice and a link choice each mark the save point: a snapshot is asked for while
// "DisableSavePoint" is clear now or was clear at the mark before.
TEST_F(ChoiceMenuTest, PagesChoicesAndLinksMarkTheSavePoint)
{
    constexpr int kDisableSavePoint = 11;
    // Each call runs three times with the flag at 0, 1 and 1. The first is allowed now, the second
    // by the mark before it, and the third by neither.
    for (const char* chunk : {"_page(1, 0)", "_select(3, false, 0, 'A', 'B')", "_startlink(false, '')"}) {
        ResetSaveSnapshot();
        StoreSystemFlag(kDisableSavePoint, 0);
        Eval(chunk);
        EXPECT_TRUE(SaveSnapshot().requested) << chunk;
        // A request stays set until it is cleared, so it is withdrawn by hand before the next run
        // is judged.
        SaveSnapshot().requested = false;
        StoreSystemFlag(kDisableSavePoint, 1);
        Eval(chunk);
        EXPECT_TRUE(SaveSnapshot().requested) << chunk << ": the mark before allowed it";
        SaveSnapshot().requested = false;
        Eval(chunk);
        EXPECT_FALSE(SaveSnapshot().requested) << chunk << ": disabled at both marks";
        ResetChoiceState();
        ResetSceneLinks();
        SceneState.modal_count = 0;
    }
    StoreSystemFlag(kDisableSavePoint, 0);
    ResetSaveSnapshot();
}

TEST_F(ChoiceMenuTest, BadArgumentsRaiseTheFunctionsError)
{
    // Covers a wrong type for the id, the cancel switch, an item and a code, as well as missing
    // arguments. The table after the valid item 'A' shows that a late error leaves no half-built
    // menu open.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"_select('x', false, 0, 'A')", "error in function '_select'."},
        {"_select(1, 2, 0, 'A')", "error in function '_select'."},
        {"_select(1, false, 0, 'A', {})", "error in function '_select'."},
        {"_param()", "error in function '_param'."},
        {"_param('A', 'x')", "error in function '_param'."},
        {"_SetMenuPos(0.5)", "error in function '_SetMenuPos'."},
    };
    for (const auto& [chunk, message] : cases) {
        SCOPED_TRACE(chunk);
        EXPECT_NE(Eval(chunk).find(message), std::string::npos);
    }
    EXPECT_EQ(OpenChoice(), nullptr);
}

// Each channel keeps its low 8 bits; items without a colour mark of their own take the colour.
TEST_F(ChoiceMenuTest, TheMenuColourTakesEachChannelsLowBitsForItemsWithoutAMark)
{
    struct colour_case_t {
        const char* call;
        std::uint32_t colour;
    };
    // The arguments run alpha, red, green, blue. In the last row 256 becomes 0x00, 257 becomes
    // 0x01, 511 becomes 0xFF and -256 becomes 0x00, giving 0x0001FF00. Values out of range wrap
    // and are not clamped.
    for (const colour_case_t& row : {colour_case_t{"_SetMenuColor(128, 255, 64, 0)", 0x80FF4000u},
                                     colour_case_t{"_SetMenuColor(-1, -1, -1, -1)", 0xFFFFFFFFu},
                                     colour_case_t{"_SetMenuColor(256, 257, 511, -256)", 0x0001FF00u}}) {
        SCOPED_TRACE(row.call);
        ResetChoiceState();
        ASSERT_EQ(Eval(std::string(row.call) + " _param('@A', 1) _param('B', 2) _select(1, false, 0) return 0"), "0");
        CSelectMenu* menu = OpenChoice();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->items().size(), 2u);
        EXPECT_EQ(static_cast<std::uint32_t>(menu->items()[0].value), static_cast<std::uint32_t>(kChoiceMarkColour))
            << "a mark keeps its colour";
        EXPECT_EQ(static_cast<std::uint32_t>(menu->items()[1].value), row.colour);
    }
    // All four channels are required; three raise the function's error.
    EXPECT_NE(Eval("_SetMenuColor(1, 2, 3)").find("error in function '_SetMenuColor'."), std::string::npos);
}

TEST_F(ChoiceMenuTest, WildPositionsStillPlaceTheMenu)
{
    // 1e300 is far outside the integer range and 0/0 is not a number in Lua. Both must still end
    // in a position that is not negative.
    ASSERT_EQ(Eval("_SetMenuPos(1e300, 0/0) _select(1, false, 0, 'A', 'B') return 0"), "0");
    CSelectMenu* menu = OpenChoice();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->inner().left, 0);
    EXPECT_GE(menu->inner().top, 0);
}

}  // namespace
