// Saving and loading at the player's request: when the questions come, what the hooks of the
// script table system_voice change, and the texts filled from translated data.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/win/window_system.h"
#include "script/host/script_variables.h"
#include "system/menus/expected_format.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_script_api.h"
#include "system/menus/messagebox.h"
#include "system/menus/save_notify.h"
#include "system/menus/sysmenus_fixture.h"
#include "system/saves/save_game.h"

namespace rothmel::sysmenu::test {
namespace {

class SaveNotifyTest : public SysMenusTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it copies the services that TearDown puts back, so a
        // thumbnail hook set before it would be part of that copy and outlast the test.
        SysMenusTest::SetUp();
        app::ShellServices().menus.save_slot_thumbnail = [](int slot, D3DTexture*, bool, const std::u16string& caption) {
            return saves::Slots().WriteSnapshot(slot, saves::test::SmallBitmap(), caption, 0);
        };
        Start();
    }
    // A question is on top: a box with a Yes button.
    bool Asked()
    {
        messagebox_t* box = Top<messagebox_t>();
        if (box == nullptr) return false;
        // GetItem gives null past the last row, which ends the loop; a box without a Yes row, such
        // as one that only reports, counts as no question.
        for (std::int32_t row = 0; menu2::CMenu2Item* item = box->root().GetItem({0, row}); ++row)
            if (CommandOf(item) == IDYES) return true;
        return false;
    }
};

struct notify_ask_case_t {
    int slot;
    int ask;
    bool saved_before;
    bool asks;
};

TEST_F(SaveNotifyTest, OnlyAnOccupiedNormalSlotAskedForAsksBeforeSaving)
{
    // The question needs an occupied slot, an ask of 0 and a normal slot: slot 3 asks once it
    // holds a save but not with ask -1, and 105 and 110 don't ask although occupied. The row with
    // the empty slot 3 has to come first, as the later rows write a save into it.
    const std::vector<notify_ask_case_t> cases{
        {3, 0, false, false}, {3, 0, true, true}, {3, -1, true, false}, {105, 0, true, false}, {110, 0, true, false}};
    for (const notify_ask_case_t& c : cases) {
        SCOPED_TRACE(c.slot * 10 + c.ask);
        if (c.saved_before) WriteSave(c.slot, 5, u"Before");
        SaveAndNotify(c.slot, 0, false, c.ask, -1, false, {});
        EXPECT_EQ(Asked(), c.asks);
        // A box left open would still be on top and answer Asked() for the next row.
        CloseAllToplevelMenus();
    }
}

TEST_F(SaveNotifyTest, AutoAndInterruptLoadsNeverAsk)
{
    WriteSave(4, 5, u"Four");
    std::vector<int> results;
    LoadAndNotify(104, 0, false, 0, -1, false, [&](int result) { results.push_back(result); }, {});
    EXPECT_FALSE(Asked());
    EXPECT_EQ(results.size(), 1u);
    CloseAllToplevelMenus();
    LoadAndNotify(4, 0, false, -1, -1, false, {}, {});
    EXPECT_FALSE(Asked()) << "ask < 0";
    CloseAllToplevelMenus();
    // The same slot with ask 0 does ask, and declining reports -1 through the result callback.
    LoadAndNotify(4, 0, false, 0, -1, false, [&](int result) { results.push_back(result); }, {});
    ASSERT_TRUE(Asked());
    Cancel();
    EXPECT_EQ(results.back(), -1) << "declined";
}

TEST_F(SaveNotifyTest, NotifyZeroShowsTheSavedBoxAndPostSaveMayReplaceTheSound)
{
    TakeSounds();
    SaveAndNotify(2, 0, false, 0, 0, false, {});
    EXPECT_NE(Top<messagebox_t>(), nullptr) << "the saved box";
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se001"});
    CloseAllToplevelMenus();

    Eval("system_voice = { post_save = function() return true end } return 1");
    // Ask is -1 from here on, so no question can come before the sound, whether or not slot 2
    // holds a save by now.
    SaveAndNotify(2, 0, false, -1, -1, false, {});
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{});
    Eval("system_voice = { post_save = function() error('broken') end } return 1");
    SaveAndNotify(2, 0, false, -1, -1, false, {});
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se001"}) << "a failing hook plays the default";
}

TEST_F(SaveNotifyTest, ASystemVoiceTableWhoseLookupFailsPlaysTheDefault)
{
    // The first script fails when the hook is looked up in the table, the second when the table
    // itself is looked up. Lua consults __index only for absent keys, so system_voice has to be
    // nil for the second to raise.
    for (const char* script : {
             "system_voice = setmetatable({}, { __index = function() error('broken table') end }) return 1",
             "setmetatable(_G, { __index = function(_, name) if name == 'system_voice' then error('broken global') end end })"
             " system_voice = nil return 1",
         }) {
        Eval(script);
        TakeSounds();
        SaveAndNotify(2, 0, false, -1, -1, false, {});
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se001"}) << script;
    }
    // Takes the raising lookup off the globals again, so that nothing after this point runs into
    // it.
    Eval("setmetatable(_G, nil) return 1");
}

// Unlike with post_save, a true from pre_restart doesn't take the place of the sound.
TEST_F(SaveNotifyTest, RestartPlaysItsSoundWhateverPreRestartSays)
{
    Eval("system_voice = { pre_restart = function() return true end } return 1");
    TakeSounds();
    AskRestart();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se001"});
    EXPECT_TRUE(Asked());
}

TEST_F(SaveNotifyTest, TheQuitQuestionIsAskedOnce)
{
    AskQuit();
    AskQuit();
    EXPECT_EQ(ToplevelMenuStack().size(), 1u);
    EXPECT_TRUE(IsQuitQuestionOpen());
}

struct fill_case_t {
    std::u16string text;
    std::vector<format_value_t> values;
    std::u16string filled;
};

TEST(SysMenusFormat, OnlyTheExpectedConversionsAreFilled)
{
    // A conversion that isn't expected uses up no value: in the second row %n and %x stay as text
    // and 5 goes to %03d, giving 005. In the last row %s has no value left and is kept as it is.
    const std::vector<fill_case_t> cases{
        {u"%03d『%s』を", {7, std::u16string(u"Cave")}, u"007『Cave』を"},
        {u"%s %n %x %03d", {std::u16string(u"a"), 5}, u"a %n %x 005"},
        {u"%d and %s", {3, std::u16string(u"b")}, u"%d and %s"},
        {u"100% sure: %s", {std::u16string(u"x")}, u"100% sure: x"},
        {u"%s", {}, u"%s"},
    };
    for (const fill_case_t& c : cases) EXPECT_EQ(FillExpected(c.text, c.values), c.filled);
}

TEST(SysMenusScriptApi, SlotCommandsCarryTheNotificationCode)
{
    EXPECT_EQ(SlotCommandParameter(true, 111, 0), 0u) << "a slot beyond 110 posts command 0";
    // A save's command is 40400 plus the slot and a load's 40200 plus the slot, both in the low
    // word; code 1 puts 0x7F00 in the high word and -1 puts 0x7F01 there.
    EXPECT_EQ(SlotCommandParameter(true, 5, 0), 40405u);
    EXPECT_EQ(SlotCommandParameter(false, 0, 1), (0x7F00u << 16) | 40200u);
    EXPECT_EQ(SlotCommandParameter(false, 0, -1), (0x7F01u << 16) | 40200u);
}

TEST_F(SaveNotifyTest, LoadGameFileMinusOneIsTheCurrentAutoSlot)
{
    WriteSave(103, 9, u"Newest auto");
    WriteSave(102, 5, u"Older auto");
    saves::Slots().current_auto_slot = -1;
    // With no current slot set, the newest file time decides: 103 at 9 beats 102 at 5.
    EXPECT_EQ(ResolveAutoSlot(-1), 103);
    EXPECT_EQ(ResolveAutoSlot(7), 7);
    EXPECT_EQ(ResolveAutoSlot(-2), -2) << "only -1 means the auto slot";
    EXPECT_EQ(SlotCommandParameter(false, ResolveAutoSlot(-2), 0), 0u);
}

// Through the script call: -1 posts the load of the newest auto slot, -2 the empty command 0.
TEST_F(SaveNotifyTest, LoadGameFileFromAScriptTakesOnlyMinusOneForTheAutoSlot)
{
    WriteSave(103, 9, u"Newest auto");
    saves::Slots().current_auto_slot = -1;
    const struct {
        const char* call;
        WPARAM posted;
    } cases[] = {
        {"_LoadGameFile(-2, 0)", 0},
        {"_LoadGameFile(-1, 0)", 40200 + 103},
        {"_LoadGameFile(7, 0)", 40200 + 7},
    };
    MSG msg;
    // Empties the queue, so that only what the script calls post is counted below.
    while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE)) {
    }
    for (const auto& c : cases) {
        // The added return gives "1" only if the call before it raised no error.
        ASSERT_EQ(Eval(std::string(c.call) + " return 1"), "1") << c.call;
        std::vector<WPARAM> commands;
        while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND) commands.push_back(msg.wParam);
        EXPECT_EQ(commands, std::vector<WPARAM>{c.posted}) << c.call;
    }
}

}  // namespace
}  // namespace rothmel::sysmenu::test
