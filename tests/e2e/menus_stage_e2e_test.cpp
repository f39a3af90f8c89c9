// The menus of the test stage in the real program: with ROTHMEL_TEST_STAGE=menus the keys move
// the list menu's cursor, Enter decides (logged) and stacks a grid menu, Escape cancels it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool HasLine(const std::vector<std::string>& lines, const std::string& text)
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

TEST(MenusStage, KeysDecideARowStackAGridAndCancelIt)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "menus"}}, "menus");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "menus", 60s)) << home.log_bytes();
    // The pointer stays off the menus so hovering moves no cursor; the menus take keys once drawn.
    MovePointer(window, 1, 1);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(PressKeysTaken(home, window, {"Down", "Down", "Return"})) << home.log_bytes();
    const bool decided = WaitUntil(10s, [&] { return HasLine(home.log_lines(), "menus stage: decided Healing herb"); });
    EXPECT_TRUE(decided) << home.log_bytes();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(PressKeysTaken(home, window, {"Right", "Return"})) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLine(home.log_lines(), "menus stage: grid decided 1,0"); })) << home.log_bytes();
    EXPECT_TRUE(PressKeysTaken(home, window, {"Escape"})) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return HasLine(home.log_lines(), "menus stage: grid cancelled"); })) << home.log_bytes();
    EXPECT_FALSE(HasLine(home.log_lines(), "not loaded")) << "the icon sheet and the button pictures load: " << home.log_bytes();
    SendKeys(window, "alt+F4");
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
}

}  // namespace
