/*
 * Runs RenderFrame against a headless window, stubbed services and a clock that moves only when
 * the test or a sleep moves it. Frame advances the clock and renders, and the process on the list
 * records the delta it is handed, so a test can compare time put in with time passed on. The frame
 * step keeps its state in globals such as lastFrameTime, timeFrozen and clockHoldFrames, which
 * SetUp has to reset before each test. Many tests first call Frame(0) to give the clock a previous
 * frame to measure from.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"

namespace {

using rothmel::app::ShellServices;
namespace win = rothmel::win;

class recorder_t : public CProcess {
public:
    explicit recorder_t(std::vector<double>& deltas) : CProcess("Script"), deltas_(deltas) {}
    std::int32_t Update(double delta) override
    {
        deltas_.push_back(delta);
        // Runs after the delta is stored, so a hook can already see this update in the list.
        if (on_update) on_update();
        return 1;
    }
    std::int32_t Draw() override
    {
        ++draws;
        return 1;
    }
    int draws = 0;
    std::function<void()> on_update;

private:
    // Refers to the fixture's list, so the process must be deleted before the fixture goes, as
    // TearDown does.
    std::vector<double>& deltas_;
};

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return win::DefWindowProc(w, m, wp, lp); }

// A headless window, a device that is always there and a clock the test moves.
class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rothmel::registry::use_memory();
        win::InitWindowSystem(win::backend_kind_t::headless);
        // The class has to exist before a window can be created from it.
        win::RegisterClass({"frame-test", Plain, 0});
        mainWindow = win::CreateWindowEx(0, "frame-test", u"", windowedStyle, 0, 0, 1280, 720, nullptr);
        win::ShowWindow(mainWindow, SW_SHOW);
        // Drops callbacks left by other tests, then only the services a frame needs here are
        // filled in.
        ShellServices() = {};
        auto& g = ShellServices().graphics;
        g.has_application = [] { return true; };
        g.has_device = [] { return true; };
        g.clear_target = [this](std::uint32_t colour) {
            clears.push_back(colour);
            return S_OK;
        };
        g.present = [this] {
            ++presents;
            return S_OK;
        };
        ShellServices().script.script_stack_empty = [this] { return !scriptRunning; };
        // The first function tells the time and the second sleeps. A sleep adds exactly 1 ms,
        // which makes the delta of a waiting frame predictable.
        SetFrameClock([this] { return now; }, [this] {
            ++sleeps;
            now += 0.001;
        });
        // 0 stands for no earlier frame. Taken as a real time it would lie 100 s back, and the
        // first delta would be the maximum instead of the minimum.
        lastFrameTime = 0;
        timeFrozen = dialogBoxMode = singleStepRequest = skipDraw = redrawRequest = clockHoldFrames = 0;
        appActive = 1;
        // The constructor puts the process on the process list, where RenderFrame finds it.
        process = new recorder_t(deltas);
    }
    void TearDown() override
    {
        delete process;
        // The clock functions capture this fixture, so they must not outlive it.
        SetFrameClock(nullptr, nullptr);
        ShellServices() = {};
        win::ShutdownWindowSystem();
        mainWindow = nullptr;
    }
    // Returns the delta the process received, or -1.0 when it was not updated. Real deltas are
    // never negative here, so the two cannot be confused, and 0.0 means an update without time.
    double Frame(double advance, bool live = true)
    {
        now += advance;
        std::size_t before = deltas.size();
        RenderFrame(live);
        return deltas.size() > before ? deltas.back() : -1.0;
    }

    double now = 100.0;
    int sleeps = 0;
    int presents = 0;
    bool scriptRunning = true;
    std::vector<std::uint32_t> clears;
    std::vector<double> deltas;
    recorder_t* process = nullptr;
};

TEST_F(FrameStepTest, FirstFrameSleepsOnceAndPassesTheMinimum)
{
    // No time has passed, so the frame sleeps once. That 1 ms is still short of 1/990 s, about
    // 1.01 ms, and the delta is raised to the minimum.
    EXPECT_EQ(Frame(0), minFrameSeconds);
    EXPECT_EQ(sleeps, 1);
}

TEST_F(FrameStepTest, WhileInactiveLiveFramesPassTheSmallestPositiveDouble)
{
    appActive = 0;
    EXPECT_EQ(Frame(0), DBL_MIN);
    // Three seconds give the same result, so elapsed time plays no part while inactive.
    EXPECT_EQ(Frame(3.0), DBL_MIN);
}

TEST_F(FrameStepTest, DeltaIsClampedBetweenOneNineHundredNinetiethAndOneFifteenth)
{
    Frame(0);
    struct row_t {
        double advance;
        double expected;
        int sleeps;
    };
    // 2 s is cut to 1/15 s and 0.02 s passes unchanged. 0.5 ms is too short, so one sleep brings
    // it to 1.5 ms, which is above the minimum and passes as it is.
    for (row_t row : {row_t{2.0, 1.0 / 15.0, 0}, row_t{0.02, 0.02, 0}, row_t{0.0005, 0.0015, 1}}) {
        sleeps = 0;
        EXPECT_NEAR(Frame(row.advance), row.expected, 1e-9) << row.advance;
        EXPECT_EQ(sleeps, row.sleeps);
    }
    EXPECT_EQ(Frame(2.0), maxFrameSeconds) << "a stall passes exactly 1/15 s";
}

TEST_F(FrameStepTest, RedrawsAndFrozenFramesPassZeroAndSingleStepRunsOneThirtieth)
{
    Frame(0);
    // A frame that is not live still updates the process, only with zero time.
    EXPECT_EQ(Frame(0.02, false), 0.0);
    timeFrozen = 1;
    EXPECT_EQ(Frame(0.02), 0.0);
    // The request is served once with a fixed step, whatever the clock says, and the frame then
    // freezes time again and clears the request.
    singleStepRequest = 1;
    timeFrozen = 0;
    EXPECT_EQ(Frame(0.02), singleStepSeconds);
    EXPECT_EQ(timeFrozen, 1);
    EXPECT_EQ(singleStepRequest, 0);
    EXPECT_EQ(Frame(0.02), 0.0);
}

TEST_F(FrameStepTest, WhileTheWindowMenuIsOpenTheGameStandsStillButTheMenusStepOnRealTime)
{
    bool open = false;
    std::vector<double> menuDeltas;
    ShellServices().menus.window_menu_open = [&open] { return open; };
    ShellServices().menus.advance_menus = [&menuDeltas](double delta) { menuDeltas.push_back(delta); };
    Frame(0);
    open = true;
    EXPECT_EQ(Frame(0.02), 0.0);
    EXPECT_NEAR(menuDeltas.back(), 0.02, 1e-9);
    open = false;
    // Only the last 0.02 s arrives: time spent under the menu is dropped, not saved up.
    EXPECT_NEAR(Frame(0.02), 0.02, 1e-9);
}

// The menus read the input first; the game's step then reads none of it, also in the frame whose
// key closed the menu, and gets it back afterwards.
TEST_F(FrameStepTest, WhileTheWindowMenuIsOpenTheGameStepsWithTheInputHeldBack)
{
    bool open = false;
    bool closeInStep = false;
    std::vector<std::string> order;
    ShellServices().menus.window_menu_open = [&open] { return open; };
    ShellServices().menus.advance_menus = [&](double) {
        order.push_back("menus");
        if (closeInStep) open = false;
    };
    ShellServices().devices.hold_back_input = [&order](bool held) { order.push_back(held ? "hold" : "hand back"); };
    process->on_update = [&order] { order.push_back("game"); };
    Frame(0);
    EXPECT_EQ(order, (std::vector<std::string>{"menus", "game"}));
    open = true;
    // In the second round the menu closes during its own step, yet the input is still held back,
    // so being open at the start of the frame is enough.
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        closeInStep = closing;
        order.clear();
        Frame(0.02);
        EXPECT_EQ(order, (std::vector<std::string>{"menus", "hold", "game", "hand back"}));
    }
    order.clear();
    Frame(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"menus", "game"})) << "the menu is closed";
}

TEST_F(FrameStepTest, AMinimisedWindowSkipsTheFrameButKeepsTheClock)
{
    Frame(0);
    win::ShowWindow(mainWindow, SW_MINIMIZE);
    // The process gets no update, but the frame time is still taken. Otherwise the next delta
    // would hold these 5 s and be cut to 1/15 s.
    EXPECT_EQ(Frame(5.0), -1.0);
    win::ShowWindow(mainWindow, SW_RESTORE);
    EXPECT_NEAR(Frame(0.01), 0.01, 1e-9) << "no time piled up while minimised";
}

TEST_F(FrameStepTest, WithoutAScriptTheScreenIsClearedAndNothingDraws)
{
    scriptRunning = false;
    Frame(0.01);
    // Without a script the target is cleared to opaque black. The frame is still presented, which
    // is why two presents are counted at the end.
    EXPECT_EQ(clears, std::vector<std::uint32_t>{0xFF000000u});
    EXPECT_EQ(process->draws, 0);
    scriptRunning = true;
    Frame(0.01);
    EXPECT_EQ(process->draws, 1);
    EXPECT_EQ(presents, 2);
}

TEST_F(FrameStepTest, SkipDrawEndsTheFrameWithoutPresenting)
{
    skipDraw = 1;
    Frame(0.01);
    EXPECT_EQ(presents, 0);
    // The flag lasts for one frame, so the next one presents again.
    EXPECT_EQ(skipDraw, 0);
    Frame(0.01);
    EXPECT_EQ(presents, 1);
}

TEST_F(FrameStepTest, HoldFramesPassNoTime)
{
    Frame(0);
    // Each frame uses up one hold and drops the 0.5 s before it; the third frame measures normally
    // again.
    clockHoldFrames = 2;
    EXPECT_EQ(Frame(0.5), minFrameSeconds) << "only the one-millisecond sleep passes";
    EXPECT_EQ(Frame(0.5), minFrameSeconds);
    EXPECT_NEAR(Frame(0.05), 0.05, 1e-9);
}

void Draw(void* argument) { static_cast<std::vector<int>*>(argument)->push_back(1); }
void DrawTwo(void* argument) { static_cast<std::vector<int>*>(argument)->push_back(2); }

TEST_F(FrameStepTest, ToplevelDrawListRunsInPriorityOrderAndFreesClearedEntries)
{
    std::vector<int> calls;
    // Registered first but with the higher number, so it must run second: lower priorities draw
    // first.
    RegisterToplevelDraw(5, &calls, DrawTwo);
    RegisterToplevelDraw(1, &calls, Draw);
    Frame(0.01);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(UnregisterToplevelDraw(&calls, Draw));
    // Both entries share one argument, so the function is part of the match, and an entry already
    // removed is reported as false.
    EXPECT_FALSE(UnregisterToplevelDraw(&calls, Draw));
    Frame(0.01);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(ToplevelDrawCount(), 1u);
    // The list holds a pointer to the local vector, so it must be empty before the test returns.
    EXPECT_TRUE(UnregisterToplevelDraw(&calls, DrawTwo));
    Frame(0.01);
    EXPECT_EQ(ToplevelDrawCount(), 0u);
}

TEST_F(FrameStepTest, PadButtonNinePostsTheSystemMenuCommandOnLiveFramesOnly)
{
    ShellServices().devices.poll = [] { return true; };
    // A redraw must not post the command, so the queue is checked before the live frame does.
    Frame(0.01, false);
    MSG msg;
    EXPECT_FALSE(win::PeekMessage(msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    Frame(0.01);
    ASSERT_TRUE(win::PeekMessage(msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), 41020);
}

}  // namespace
