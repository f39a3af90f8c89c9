/*
 * Drives the title process without a real window, from mouse and key messages to the script call
 * they lead to. InitTitle creates the item set, AddItems fills it and _ExecTitle starts the
 * process. OnMessage then notes presses and choices in CurrentTitleItems(), and the following
 * Update calls the script with the pending item's label. Because the choice and the call are
 * separate steps, tests look at the items between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/process.h"
#include "app/window_procedure.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/host/script_engine.h"
#include "script/host/script_variables.h"
#include "script/script_test_support.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_process.h"
#include "system/title/title_script_api.h"
#include "system/title/title_test_support.h"

namespace {

// The title script of these tests notes the label it was entered at and the result it saw.
constexpr const char* kNotingTitleScript =
    "function _title_jump_(label) entered = label .. ':' .. GetVar('Result') end\n"
    "function _title_exist_(label) return true end\n"
    "function _title_loop_(label) return 'r' end\n";

// Runs a live script engine with a headless window and an input object whose keys the tests set
// directly. Both are reached through globals, so SetUp and TearDown have to stay in step.
class TitleProcessTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The hook list outlives a single test, so the static makes this fixture add its functions
        // once and not again in each SetUp. It has to happen before Start.
        static const bool registered = [] {
            GetScriptEngineHooks().script_api_groups.push_back(RegisterTitleScriptFunctions);
            return true;
        }();
        (void)registered;
        ScriptTest::SetUp();
        window_ = std::make_unique<HeadlessMainWindow>();
        diApplication = &input_;
        ResetTitleFlagData();
        titleInputHold = 0;
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        // The script has to be on disk before Start and before a title can call into it.
        WriteScript("title", kNotingTitleScript);
        Start();
        Eval("InitTitle()");
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must not outlast it.
        diApplication = nullptr;
        InitTitle();
        // InitTitle drops the old title but leaves a fresh item set, which is removed here.
        SetCurrentTitleItems(nullptr);
        ResetTitleFlagData();
        ScriptTest::TearDown();
        window_.reset();
    }

    // Items of 100 x 100 side by side from (0, 0): left results 1, 2 ...; right results 11, 12 ...
    void AddItems(int count)
    {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            TitleItemRecord record = title_test::PlainItem(100 * i, 0, 100, 100, i + 1, i + 11);
            record.label = "picked";
            const auto more = title_test::ItemBytes(record);
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(AddTitleItems(*CurrentTitleItems(), bytes, {}));
        // The cursor graph takes its nodes from the items, so it is built after they are all in.
        BuildCursorGraph();
    }
    CTitleProcess* Exec()
    {
        Eval("_ExecTitle()");
        return CurrentTitleProcess();
    }
    // Takes client coordinates and converts them, since the cursor position is set in screen
    // coordinates.
    void PointAt(int x, int y)
    {
        POINT point{x, y};
        rothmel::win::ClientToScreen(mainWindow, point);
        rothmel::win::SetCursorPos(point.x, point.y);
    }
    // The message carries position 0, so the title has to take the place from the cursor. Call
    // PointAt first.
    void Send(CTitleProcess* title, UINT message) { title->OnMessage(mainWindow, message, 0, 0); }

    std::unique_ptr<HeadlessMainWindow> window_;
    DIApplication input_;
};

TEST_F(TitleProcessTest, ARightClickCallsTheLabelWithoutDecidingTheItem)
{
    AddItems(2);
    CTitleProcess* title = Exec();
    ASSERT_NE(title, nullptr);
    // x 150 lies in item 1, which spans 100 to 199 and has the right result 1 + 11 = 12.
    PointAt(150, 50);
    Send(title, WM_RBUTTONDOWN);
    EXPECT_EQ(CurrentTitleItems()->pending, 1);
    EXPECT_EQ(CurrentTitleItems()->decided, -1);
    // The message merely left the item pending; the script is entered here, with Result already
    // set.
    title->Update(0.0);
    EXPECT_EQ(Eval("return entered"), "picked:12");
    EXPECT_EQ(CurrentTitleItems()->pending, -1);
    EXPECT_EQ(CurrentTitleItems()->last_called, 1);
    EXPECT_EQ(CurrentTitleItems()->decided, -1);
}

TEST_F(TitleProcessTest, ReleasingOverAnotherItemOnlyMovesTheHover)
{
    AddItems(2);
    CTitleProcess* title = Exec();
    PointAt(50, 50);
    Send(title, WM_LBUTTONDOWN);
    EXPECT_EQ(CurrentTitleItems()->pressed, 0);
    PointAt(150, 50);
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(CurrentTitleItems()->hovered, 1);
    EXPECT_EQ(CurrentTitleItems()->pending, -1);
    EXPECT_EQ(CurrentTitleItems()->decided, -1);
    Send(title, WM_LBUTTONDOWN);
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(CurrentTitleItems()->decided, 1);
    EXPECT_EQ(CurrentTitleItems()->pending, 1);
    // The left result of item 1 is 1 + 1 = 2, and it is stored on release, before any Update.
    EXPECT_EQ(GetVar("Result"), 2);
}

TEST_F(TitleProcessTest, CtrlRunsTheAnimationsTenTimesAsFast)
{
    AddItems(1);
    // The length of 5 keeps the animation from ending within the steps below.
    CurrentTitleItems()->items[0]->animations.push_back(TitleAnimation{1, 1, 0.0f, 5.0f, 0.0f, kTitleMove, 1, 0, {10, 0, 0, 0}});
    CTitleProcess* title = Exec();
    title->Update(0.1);
    EXPECT_NEAR(CurrentTitleItems()->items[0]->animations[0].current, 0.1f, 1e-6f);
    input_.keys[0xA2] = 0x80;
    title->Update(0.1);
    // 0.1 from the first step plus ten times 0.1 with the left Ctrl key held gives 1.1.
    EXPECT_NEAR(CurrentTitleItems()->items[0]->animations[0].current, 1.1f, 1e-5f);
}

TEST_F(TitleProcessTest, TheKeywordOpensEveryEntryWithoutWritingAnything)
{
    TitleFlagData().entry_names = {"a", "b+c"};
    TitleFlagData().flags = {0, 1};
    TitleFlagData().scramble_code = 5;
    AddItems(1);
    CTitleProcess* title = Exec();
    // The leading xx shows that the keyword is found after other typed keys.
    std::strcpy(typedKeys, "xxZephWick");
    title->Update(0.0);
    EXPECT_EQ(TitleFlagData().flags, (std::vector<std::uint8_t>{255, 255}));
    EXPECT_TRUE(TitleFlagData().name_log.empty());
    // The typed keys are cleared, so the same input does not match again on the next Update.
    EXPECT_EQ(typedKeys[0], '\0');
}

TEST_F(TitleProcessTest, ACoveredTitleKeepsItsLastFrameAndWaitsForTheMouse)
{
    AddItems(1);
    CTitleProcess* title = Exec();
    // A process named Script stands for a scene running over the title. The test owns it and
    // deletes it before handing the input back.
    auto* scene = new CProcess("Script");
    title->Update(0.0);
    EXPECT_EQ(title->updateEnabled, 0);
    EXPECT_EQ(title->drawEnabled, 0);
    delete scene;
    Eval("ActiveMouse()");
    EXPECT_EQ(title->updateEnabled, 1);
    EXPECT_EQ(title->drawEnabled, 1);
    // The hold keeps a button still down from the scene from pressing a title item. An Update with
    // nothing held lifts it.
    EXPECT_EQ(titleInputHold, 1);
    PointAt(50, 50);
    Send(title, WM_LBUTTONDOWN);
    EXPECT_EQ(CurrentTitleItems()->pressed, -1) << "held input takes no button";
    title->Update(0.0);
    EXPECT_EQ(titleInputHold, 0) << "released once nothing is held";
}

// Handing the input back reports a move where the pointer stands, so that the hover is found
// again at once (the pointer itself is not set).
TEST_F(TitleProcessTest, HandingTheInputBackReportsAMoveWhereThePointerStands)
{
    AddItems(1);
    Exec();
    PointAt(50, 50);
    MSG drained{};
    // SetCursorPos may have queued moves of its own. With the queue emptied, the move found below
    // comes from ActiveMouse.
    while (rothmel::win::PeekMessage(drained, mainWindow, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {}
    Eval("ActiveMouse()");
    MSG move{};
    ASSERT_TRUE(rothmel::win::PeekMessage(move, mainWindow, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(move.lParam, MAKELPARAM(50, 50));
}

// A direction key with the pointer off the items goes on from the item the pointer last rested
// on; when it rested on none, from the first item, however near the pointer lies to another one.
TEST_F(TitleProcessTest, ADirectionKeyOffTheItemsGoesOnFromTheLastItemOrTheFirst)
{
    struct case_t {
        const char* name;
        int rested_x;  // -1: the pointer never rested on an item
        UINT key;
        int expected_x;
    };
    const case_t cases[] = {
        {"never rested, Down", -1, 0x28, 50},
        {"never rested, Left", -1, 0x25, 50},
        {"rested on the second, Right", 150, 0x27, 250},
        {"rested on the third, Left", 250, 0x25, 150},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // A new title for each case, so that the item rested on in the case before does not carry
        // over.
        Eval("InitTitle()");
        AddItems(3);
        CTitleProcess* title = Exec();
        ASSERT_NE(title, nullptr);
        if (c.rested_x >= 0) {
            PointAt(c.rested_x, 50);
            Send(title, WM_MOUSEMOVE);
        }
        // Below the last item, nearest to it.
        PointAt(290, 500);
        // This move takes the pointer off the items, while the item it last rested on is still
        // remembered.
        Send(title, WM_MOUSEMOVE);
        title->OnMessage(mainWindow, WM_KEYDOWN, c.key, 0);
        POINT pointer{};
        rothmel::win::GetCursorPos(pointer);
        rothmel::win::ScreenToClient(mainWindow, pointer);
        EXPECT_EQ(pointer.x, c.expected_x);
        // The pointer lands in the middle of the item's width and on its last row: items cover y 0
        // to 99.
        EXPECT_EQ(pointer.y, 99);
    }
}

TEST_F(TitleProcessTest, ExitingReleasesTheTitleAndItsItems)
{
    AddItems(1);
    CTitleProcess* title = Exec();
    Eval("ExitTitle()");
    // The exit is completed by an Update. After it the title pointer must not be used again.
    title->Update(0.0);
    EXPECT_EQ(CurrentTitleProcess(), nullptr);
    EXPECT_EQ(CurrentTitleItems(), nullptr);
}

}  // namespace
