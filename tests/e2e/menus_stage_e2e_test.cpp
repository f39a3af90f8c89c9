// The menus of the test stage in the real program: with ROTHMEL_TEST_STAGE=menus the keys, the
// wheel and the mouse move the list menu's cursor, Enter or a click decides (logged) and stacks a
// grid menu, Escape cancels it; the list's close and page buttons answer clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool HasLineContaining(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& text)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Presses each key until the list menu logs that it took it: a loaded machine's slow frames can
// miss a short press.
bool PressKeysTaken(const game_home_t& home, const std::string& window, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        const std::size_t taken = CountLines(home.log_lines(), "menus stage: input");
        bool seen = false;
        for (int attempt = 0; attempt < 4 && !seen; ++attempt) {
            if (!PressKeysSlowly(window, {key})) return false;
            seen = WaitUntil(3s, [&] { return CountLines(home.log_lines(), "menus stage: input") > taken; });
        }
        if (!seen) return false;
    }
    return true;
}

// The game on the menus stage, its window found.
struct menus_stage_t {
    game_home_t home;
    game_t game{home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "menus"}}, "menus"};
    std::string window = WaitForGameWindow(60s);

    // Once the stage runs: the pointer parked off the menus, so hovering moves no cursor, and the
    // list drawn, after which it takes input.
    bool ready()
    {
        if (window.empty() || !WaitForStage(home, "menus", 60s)) return false;
        MovePointer(window, 1, 1);
        return WaitForMenusStageList(window, 60s);
    }
};

// One game on the stage for both cases: the keys' case leaves the list as it found it (its grid
// cancelled) and runs first; the mouse's case ends the game. A case that fails ends it, and the
// next case starts a new one.
class MenusStage : public ::testing::Test {
protected:
    static menus_stage_t& SharedRun(bool& ready)
    {
        if (!Shared() || !Shared()->game.running()) {
            Shared() = std::make_unique<menus_stage_t>();
            SharedReady() = Shared()->ready();
        }
        ready = SharedReady();
        return *Shared();
    }

    void TearDown() override
    {
        if (HasFailure()) Shared().reset();
    }

    static void TearDownTestSuite() { Shared().reset(); }

private:
    static std::unique_ptr<menus_stage_t>& Shared()
    {
        static std::unique_ptr<menus_stage_t> run;
        return run;
    }
    static bool& SharedReady()
    {
        static bool ready = false;
        return ready;
    }
};

// Clicks at a point of the window until the log shows the line once more: a click in the frames
// where a closing grid still holds the input, or before the pointer's move was seen, is lost.
bool ClickUntilLogged(const game_home_t& home, const std::string& window, int x, int y, const char* line)
{
    return RepeatUntilLogged(home, line, [&] {
        MovePointer(window, x, y);
        ClickPointer(window, 1);
    });
}

// Waits until the log holds more lines with the text than it held before.
bool MoreLines(const game_home_t& home, const std::string& text, std::size_t before)
{
    return WaitUntil(10s, [&] { return CountLines(home.log_lines(), text) > before; });
}

// Where the stage's list menu lies in the 1280 x 720 window: six rows of 26.4 pixels centred on
// the screen, the close button above its top right corner, the page buttons beside its middle.
constexpr int kRowX = 640;
int RowY(int row) { return 281 + row * 264 / 10 + 13; }
constexpr int kCloseX = 818, kCloseY = 259;
constexpr int kPageLeftX = 438, kPageY = 360;

// The keys decide a row, stack a grid, decide a cell of it and cancel it; the list stays open for
// the next case.
TEST_F(MenusStage, KeysDecideARowStackAGridAndCancelIt)
{
    bool ready = false;
    menus_stage_t& run = SharedRun(ready);
    ASSERT_TRUE(ready) << run.game.output() << run.home.log_bytes();
    const game_home_t& home = run.home;
    game_t& game = run.game;
    const std::string& window = run.window;
    // The list shows six of its eight rows: its scroll thumb lies on the frame's right edge, and
    // nothing of the bar beside the frame (above and below the right page button).
    const window_pixels_t picture = WindowPixels(window);
    ASSERT_FALSE(picture.rgb.empty()) << game.output();
    EXPECT_GT(ScrollThumbPixels(picture, 818, 281, 828, 440), 300u);
    EXPECT_EQ(ScrollThumbPixels(picture, 832, 270, 900, 340) + ScrollThumbPixels(picture, 832, 380, 900, 450), 0u);
    EXPECT_TRUE(PressKeysTaken(home, window, {"Down", "Down", "Return"})) << home.log_bytes();
    const bool decided = WaitUntil(10s, [&] { return HasLineContaining(home.log_lines(), "menus stage: decided Healing herb"); });
    EXPECT_TRUE(decided) << home.log_bytes();
    EXPECT_TRUE(PressKeysTaken(home, window, {"Right", "Return"})) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLineContaining(home.log_lines(), "menus stage: grid decided 1,0"); })) << home.log_bytes();
    EXPECT_TRUE(PressKeysTaken(home, window, {"Escape"})) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLineContaining(home.log_lines(), "menus stage: grid cancelled"); })) << home.log_bytes();
    EXPECT_FALSE(HasLineContaining(home.log_lines(), "not loaded")) << "the icon sheet and the button pictures load: " << home.log_bytes();
    EXPECT_TRUE(game.running()) << game.output();
}

// A player with a mouse: one wheel notch moves the list one row; a click decides the row under
// the pointer; Escape closes the stacked grid and nothing else; the list's buttons answer clicks
// over them, not the rows they lie beside, and say nothing while the grid covers the list.
TEST_F(MenusStage, TheMouseWheelAndEscapeWorkTheListAndTheGrid)
{
    bool ready = false;
    menus_stage_t& run = SharedRun(ready);
    ASSERT_TRUE(ready) << run.game.output() << run.home.log_bytes();
    const game_home_t& home = run.home;
    game_t& game = run.game;
    const std::string& window = run.window;
    const auto count = [&](const std::string& text) { return CountLines(home.log_lines(), text); };

    // Home keeps the cursor on the first row; once the list logs it, the list takes input.
    ASSERT_TRUE(PressKeysTaken(home, window, {"Home"})) << home.log_bytes();
    const std::size_t inputs = count("menus stage: input 2");
    ASSERT_TRUE(ClickPointer(window, 5));
    EXPECT_TRUE(MoreLines(home, "menus stage: input 2", inputs)) << "the wheel moved nothing: " << home.log_bytes();
    EXPECT_TRUE(PressKeysTaken(home, window, {"Return"})) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLineContaining(home.log_lines(), "menus stage: decided Rope"); }))
        << "one notch, one row: " << home.log_bytes();

    // The grid stacked with the decision takes the Escape. Whatever else that tap did is logged
    // before the click that follows is, so the list's cancel is looked for once that shows.
    const std::size_t gridsCancelled = count("menus stage: grid cancelled");
    EXPECT_TRUE(PressKeysTaken(home, window, {"Escape"})) << home.log_bytes();
    EXPECT_TRUE(MoreLines(home, "menus stage: grid cancelled", gridsCancelled)) << home.log_bytes();
    EXPECT_TRUE(ClickUntilLogged(home, window, kRowX, RowY(3), "menus stage: decided Torch by mouse")) << home.log_bytes();
    EXPECT_EQ(count("menus stage: cancelled (none)"), 0u) << "one Escape tap closed the list too: " << home.log_bytes();

    // A long press beside the list while the grid covers it; the Escape after it closes the grid.
    // A long press is the button held for a while: its length is the input itself.
    MovePointer(window, 100, 650);
    HoldPointerButton(window, 1, true);
    std::this_thread::sleep_for(2s);
    HoldPointerButton(window, 1, false);
    EXPECT_TRUE(PressKeysTaken(home, window, {"Escape"})) << home.log_bytes();
    EXPECT_TRUE(MoreLines(home, "menus stage: grid cancelled", gridsCancelled + 1)) << home.log_bytes();
    EXPECT_EQ(count("menus stage: cancelled page"), 0u) << "a page button under the grid fired: " << home.log_bytes();

    const std::size_t decisions = count("menus stage: decided");
    EXPECT_TRUE(ClickUntilLogged(home, window, kPageLeftX, kPageY, "menus stage: cancelled page left by mouse"))
        << home.log_bytes();
    EXPECT_EQ(count("menus stage: cancelled (none)"), 0u) << "the second Escape closed the list too: " << home.log_bytes();
    EXPECT_TRUE(ClickUntilLogged(home, window, kCloseX, kCloseY, "menus stage: cancelled close by mouse"))
        << home.log_bytes();

    MovePointer(window, 1, 1);
    EXPECT_TRUE(PressKeysSlowly(window, {"Escape"}));
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLineContaining(home.log_lines(), "menus stage: cancelled (none)"); }))
        << "a tap of its own cancels the list: " << home.log_bytes();
    EXPECT_EQ(count("menus stage: decided"), decisions) << "a click on a button decided a row: " << home.log_bytes();
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
}

}  // namespace
