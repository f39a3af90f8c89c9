// Save points, the save-state dump, and a load done the way the game loader does it: the
// variables back, the scene reset, the page counter back, the script entered at its save point,
// "load_init", then the silent replay.
#include "script/scene/save_point.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "framework/recording_device.h"
#include "input/input_devices.h"
#include "script/host/lua_host.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "script/scene/save_folder_scope.h"
#include "script/script_test_support.h"

namespace {

// Numbers of system flags as StoreSystemFlag takes them. While kSaveEnable is 0, a save point is
// not handed to the store.
constexpr int kSaveEnable = 1;
constexpr int kMsgAutoMode = 3;

// The arguments of one store_save_point call, kept so that tests can see what would have been
// saved.
struct StoredPoint {
    std::u16string title;
    std::string label;
    bool writeNow = false;
};

// Stands in for the shell's save store: save points end up in stored_ in the order they were made.
// Tests can also replace the hooks, since the whole set of menu services is put back afterwards.
class SavePointTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        home_ = std::make_unique<SaveFolderScope>(folder_ + "/home");
        // Copied before a hook is replaced, so that TearDown restores the services as they were.
        savedMenus_ = rothmel::app::ShellServices().menus;
        savedSettings_ = mainSettings;
        mainSettings.AdvEffectEnable = 1;
        mainSettings.TextSpeed = 0;
        debugLogEnabled = 1;
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // test; TearDown removes it by restoring savedMenus_.
        rothmel::app::ShellServices().menus.store_save_point = [this](const std::u16string& title,
                                                                       const std::string& label, bool writeNow) {
            stored_.push_back({title, label, writeNow});
        };
        StoreSystemFlag(kSaveEnable, 1);
    }
    void TearDown() override
    {
        // The scene is reset first, while the hooks, settings and save folder it was running with
        // are still in place.
        ResetSceneLayer();
        StoreSystemFlag(kSaveEnable, 0);
        rothmel::app::ShellServices().menus = savedMenus_;
        mainSettings = savedSettings_;
        home_.reset();
        ScriptTest::TearDown();
    }

    // Writes a script with the three functions that carry its name, starts the engine and enters
    // the script at "top". The loop text becomes the body of the loop function; with an empty one,
    // the function just returns nil. Only the labels "top" and "chapter" exist.
    void StartScene(const std::string& name, const std::string& loop)
    {
        WriteScript(name, "function _" + name + "_jump_(label) end\n"
                          "function _" + name + "_exist_(label) return label == 'top' or label == 'chapter' end\n"
                          "function _" + name + "_loop_(label)\n" + loop + "\nreturn nil\nend\n");
        Start();
        ResetSceneLayer();
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(ExecScript(ScriptPath(name).c_str(), "top"));
    }

    std::unique_ptr<SaveFolderScope> home_;
    rothmel::test::recording_device_t device_;
    rothmel::app::menu_services_t savedMenus_;
    MainSettings savedSettings_;
    std::vector<StoredPoint> stored_;
};

TEST_F(SavePointTest, ASavePointKeepsItsTitleShortAndStartsTheCountsAgain)
{
    StartScene("story", "");
    // 62 letters and one surrogate pair make 64 code units. A plain cut at 63 would keep half of
    // the pair, so the whole pair has to go and 62 units remain.
    const std::u16string pairAtTheCut = std::u16string(62, u'a') + u"\U0001F600";
    const struct {
        std::u16string title;
        std::string label;
        std::u16string storedTitle;
        std::string storedLabel;
    } cases[] = {
        {u"*Chapter one", "chapter", u"Chapter one", "chapter"},
        {std::u16string(100, u'x'), "chapter", std::u16string(63, u'x'), "chapter"},
        {pairAtTheCut, "", std::u16string(62, u'a'), "top"},
    };
    // The cases show that a leading "*" is dropped, that a title keeps at most 63 units, and that
    // an empty label is stored as "top", the label the scene was entered at, with no_label set.
    for (const auto& c : cases) {
        stored_.clear();
        // Values other than zero and empty, so that the checks below can tell a reset from a field
        // that was never touched.
        SceneState.page_counter = 4;
        SceneState.recorded_choices = {{1, 10}};
        ScriptSave(c.title, c.label, true);
        ASSERT_EQ(stored_.size(), 1u);
        EXPECT_EQ(stored_[0].title, c.storedTitle);
        EXPECT_EQ(stored_[0].label, c.storedLabel);
        EXPECT_TRUE(stored_[0].writeNow);
        EXPECT_EQ(SceneState.page_counter, 0);
        EXPECT_TRUE(SceneState.recorded_choices.empty());
        EXPECT_EQ(GetSavePointState().no_label, c.label.empty());
    }
}

// Starting the counts again does not depend on the point being stored. The call goes through the
// script function here, with its third argument left out.
TEST_F(SavePointTest, WithoutSavingOrAStoreTheCountsStillStartAgain)
{
    StartScene("story", "");
    const struct {
        const char* name;
        bool saveEnabled;
        bool storeSet;
    } cases[] = {{"saving disabled", false, true}, {"no store", true, false}};
    for (const auto& c : cases) {
        stored_.clear();
        StoreSystemFlag(kSaveEnable, c.saveEnabled ? 1 : 0);
        // The hook is not put back within the loop, so the case without a store has to stay last.
        if (!c.storeSet)
            rothmel::app::ShellServices().menus.store_save_point = nullptr;
        SceneState.page_counter = 2;
        SceneState.recorded_choices = {{0, 3}};
        EXPECT_EQ(Eval("_save('Title', 'chapter') return 'ok'"), "ok") << c.name;
        EXPECT_TRUE(stored_.empty()) << c.name;
        EXPECT_EQ(SceneState.page_counter, 0) << c.name;
        EXPECT_TRUE(SceneState.recorded_choices.empty()) << c.name;
    }
}

TEST_F(SavePointTest, ANestedSavePointOnlyWarns)
{
    WriteScript("inner", "function _inner_jump_(label) end\n"
                         "function _inner_exist_(label) return label == 'deep' end\n"
                         "function _inner_loop_(label) return nil end\n");
    StartScene("story", "");
    // Enters "inner" on top of "story", which makes two scripts on the stack. A save point is
    // taken only from the outermost one.
    ASSERT_TRUE(EnterScript(ScriptPath("inner").c_str(), "deep", ""));
    SceneState.page_counter = 5;
    SceneState.recorded_choices = {{1, 1}};
    TakeLog();
    ScriptSave(u"Nested", "chapter", false);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Save: warning. save nest(2) \"inner\" [deep]"), std::string::npos) << log;
    EXPECT_NE(log.find("                     caller \"story\" [top]"), std::string::npos) << log;
    EXPECT_TRUE(stored_.empty());
    // Unlike a save point with saving disabled, a nested one leaves the counts alone: they still
    // belong to the last save point of the outer script.
    EXPECT_EQ(SceneState.page_counter, 5);
    EXPECT_EQ(SceneState.recorded_choices.size(), 1u);
}

// A replay runs the script from its save point and so meets the same _save again. Storing there,
// or starting the counts again, would spoil the state being restored.
TEST_F(SavePointTest, ASavePointDuringAReplayDoesNothing)
{
    StartScene("story", "");
    SceneState.replaying = true;
    SceneState.page_counter = 3;
    ScriptSave(u"Replayed", "chapter", false);
    EXPECT_TRUE(stored_.empty());
    EXPECT_EQ(SceneState.page_counter, 3);
    SceneState.replaying = false;
}

// The first call has a number for the title, the second a number for the third argument. Both must
// end as a script error before the store is reached.
TEST_F(SavePointTest, ArgumentsOfTheWrongKindAreAScriptError)
{
    StartScene("story", "");
    EXPECT_NE(Eval("_save(1)").find("error in function '_save'."), std::string::npos);
    EXPECT_NE(Eval("_save('t', 'l', 3)").find("error in function '_save'."), std::string::npos);
    EXPECT_TRUE(stored_.empty());
}

// A header whose text fields fill their whole space, ending inside a pair and a character.
std::vector<std::uint8_t> FullHeader()
{
    // The fields meet without gaps: product name at 16 (64 bytes), title at 80 (64 units, 128
    // bytes), file name at 208 (32 bytes), label at 240 (32 bytes), ending at 272. As none has a
    // terminator, reading past a field's end would run into the next one.
    std::vector<std::uint8_t> bytes(272, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
    put32(0, 272);
    put32(4, 6);
    // Major number in the top byte, minor in the next, build in the low 16 bits; the dump prints
    // it as 1.2.345.
    put32(12, 1u << 24 | 2u << 16 | 345u);
    std::memset(bytes.data() + 16, 'P', 64);
    for (std::size_t i = 0; i < 64; ++i) {
        // The last unit is the first half of a surrogate pair without its second half. The dump
        // has to leave it out, so 63 letters are expected and not 64.
        const char16_t unit = i == 63 ? char16_t(0xD83D) : u'T';
        bytes[80 + 2 * i] = static_cast<std::uint8_t>(unit);
        bytes[81 + 2 * i] = static_cast<std::uint8_t>(unit >> 8);
    }
    std::memset(bytes.data() + 208, 's', 30);
    bytes[238] = 0xE3;  // the first two bytes of a three-byte character
    bytes[239] = 0x81;
    std::memset(bytes.data() + 240, 'L', 32);
    return bytes;
}

TEST_F(SavePointTest, TheDumpReadsTheHeaderInsideItsFieldsAndListsTheScene)
{
    rothmel::app::ShellServices().menus.save_point_header = [] { return FullHeader(); };
    StartScene("story", "");
    StoreSystemFlag(kMsgAutoMode, 1);
    SceneState.replaying = true;
    TakeLog();
    DumpSaveState();
    SceneState.replaying = false;
    const std::string log = TakeLog();
    const std::string lines[] = {
        "AutoSave   : " + std::string(63, 'T') + "\n",
        "size       : 272\n",
        "version    : 6\n",
        "ProductVer : 1.2.345\n",
        "ProductName: " + std::string(64, 'P') + "\n",
        "filename   : " + std::string(30, 's') + "\n",
        "label      : " + std::string(32, 'L') + "\n",
        "Flags      : LoadEnable SaveEnable RestartEnable MsgAutoMode DebugMsgFlag Loading\n",
        "ProcessStack: 1\n",
        "ScriptStack: 1\n",
        "|- Script \"story\" [top]\n",
        "ScreenInfo\n",
    };
    // Each search starts behind the previous match, so the lines must come in this order, though
    // others may stand between them. After a miss the position stays, and the remaining lines are
    // still checked.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << log;
        if (found != std::string::npos)
            at = found + line.size();
    }
}

// What a choice command does during the replay after a load: takes the next recorded pair.
int NextChoice(lua_State* L)
{
    // Without a recorded pair the function returns no values, and the script's variable becomes
    // nil. Otherwise the script gets the first number of the pair.
    const auto choice = NextRecordedChoice();
    if (!choice)
        return 0;
    lua_pushnumber(L, choice->first);
    return 1;
}

// Step 1 makes the save point and steps 2 to 4 each show a page. The first run stops after step 3,
// with two pages counted and one choice recorded. The replay must stop at the same place; step 4
// is there so that a replay going too far would show.
TEST_F(SavePointTest, ALoadReplaysToTheSavedPageAndAnswersChoicesFromTheRecord)
{
    StartScene("story",
               "step = (step or 0) + 1\n"
               "if step == 1 then _save('Cave', 'chapter') return nil end\n"
               "if step == 2 then choice = NextChoice() end\n"
               "if step <= 4 then _text('Page ' .. step .. '.') _page(step, 0) return nil end\n");
    lua_register(GetScriptSystem()->host.state, "NextChoice", NextChoice);
    ASSERT_TRUE(RunScript());
    ASSERT_EQ(stored_.size(), 1u);
    StepSceneFast();
    RecordChoice(1, 20);
    StepSceneFast();
    SetVar("Gold", 7);
    ASSERT_EQ(SceneState.page_counter, 2);
    // Taken before the reset, together with the page count, choices and label: this is what a save
    // would hold.
    const std::vector<std::uint8_t> variables = Script::GetData(ScriptVariables);
    const std::int32_t savedPages = SceneState.page_counter;
    const auto savedChoices = SceneState.recorded_choices;
    const std::string savedLabel = stored_[0].label;

    // The loader's steps.
    ResetScene();
    ASSERT_TRUE(Script::SetData(ScriptVariables, variables.data(), variables.size()));
    // ReplayAfterLoad takes no arguments, so the page to stop at and the answers to give must be
    // in the scene state before it is called.
    SceneState.page_counter = savedPages;
    SceneState.recorded_choices = savedChoices;
    // Registered on the state in use after the reset, because step 2 calls it again during the
    // replay.
    lua_register(GetScriptSystem()->host.state, "NextChoice", NextChoice);
    ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), savedLabel.c_str()));
    Eval("function load_init() loaded = 1 end");
    CallFunction("load_init", nullptr, 0, nullptr);
    EXPECT_TRUE(ReplayAfterLoad());

    EXPECT_EQ(Eval("return loaded"), "1");
    // The reset made the script's own counter start again, so 3 means that steps 1 to 3 ran anew.
    EXPECT_EQ(Eval("return step"), "3");
    EXPECT_EQ(Eval("return choice"), "1") << "answered from the record";
    EXPECT_EQ(SceneState.page_counter, 2);
    EXPECT_EQ(GetVar("Gold"), 7);
    // Page 2 went by silently: it is not in the backlog, and only the text of page 3 is shown,
    // waiting for a click.
    EXPECT_TRUE(GetSceneTextState().backlog.empty());
    EXPECT_EQ(GetSceneTextState().current.lines, std::vector<std::u16string>{u"Page 3."});
    EXPECT_TRUE(SceneState.click_wait);
    EXPECT_EQ(stored_.size(), 1u) << "the replayed save point stores nothing";
    EXPECT_EQ(SceneState.recorded_choices, savedChoices);
}

}  // namespace
