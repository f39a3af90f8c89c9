// A battle saved on a floor of the Lantern Caves and loaded again comes back as it was: the caves
// stage (ROTHMEL_TEST_STAGE=caves:1) builds and populates the floor and makes a save point there;
// the player's quick save (File > Quick save) keeps it, and the quick load brings the scene back
// to the floor, where the battle is rebuilt from the save with every unit and floor object the
// floor was filled with, on the same floor; nothing logs an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr int kCavesMenuX = 100;

bool CavesOpenWindowMenu(const std::string& window)
{
    MovePointer(window, kCavesMenuX, 300);
    const std::size_t scene = WindowMenuFramePixelsNow(window, 0);
    MovePointer(window, kCavesMenuX, 0);
    return WaitUntil(60s, [&] { return WindowMenuFramePixelsNow(window, 0) > scene + 200; });
}

// The numbers of the first line matching the pattern, or none.
std::vector<int> CavesNumbers(const std::vector<std::string>& lines, const std::string& pattern)
{
    const std::regex re(pattern);
    for (const std::string& line : lines) {
        std::smatch match;
        if (!std::regex_search(line, match, re)) continue;
        std::vector<int> numbers;
        for (std::size_t i = 1; i < match.size(); ++i) numbers.push_back(std::stoi(match[i]));
        return numbers;
    }
    return {};
}

std::size_t CavesCount(const std::vector<std::string>& lines, const std::string& what)
{
    std::size_t n = 0;
    for (const std::string& line : lines) n += line.find(what) != std::string::npos ? 1 : 0;
    return n;
}

TEST(CavesSaveAndLoad, ABattleSavedOnAFloorComesBackWhenLoaded)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-save");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "[demo] caves: save point on floor 1") > 0; }))
        << home.log_bytes();
    const std::vector<std::string> built = home.log_lines();
    const std::vector<int> enemies = CavesNumbers(built, "battle: ([0-9]+) of [0-9]+ enemies placed on floor 1");
    ASSERT_EQ(enemies.size(), 1u) << home.log_bytes();
    const std::size_t objects = CavesCount(built, "battle: trap 0x") + CavesCount(built, "battle: item 0x") +
                                CavesCount(built, "battle: stop 0x");
    ASSERT_GT(objects, 0u);

    // File > Quick save.
    const std::filesystem::path file = home.writable() / "save" / "save001.dat";
    ASSERT_TRUE(CavesOpenWindowMenu(window)) << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return", "Down", "Down", "Return"}));
    ASSERT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(file); })) << home.log_bytes();

    // File > Quick load, and yes to the question once it shows.
    const std::size_t cyan = MenuCyanPixels(window);
    ASSERT_TRUE(CavesOpenWindowMenu(window)) << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return", "Down", "Down", "Return"}));
    EXPECT_TRUE(WaitForMoreMenuCyan(window, cyan, 20s)) << "the question before loading";
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));
    // The loaded scene goes on from its save point at the player's key, as after any load.
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] caves: entered at label saved") > 0; }))
        << home.log_bytes();
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] caves: the saved battle is back",
                                  [&] { PressKeysSlowly(window, {"Return"}); }))
        << home.log_bytes();
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "battle: floor title") > 1; })) << home.log_bytes();

    const std::vector<std::string> lines = home.log_lines();
    const std::vector<int> restored =
        CavesNumbers(lines, "battle: saved battle restored on floor 1: ([0-9]+) units, ([0-9]+) floor objects");
    ASSERT_EQ(restored.size(), 2u) << home.log_bytes();
    EXPECT_EQ(restored[0], enemies[0] + 2) << "the hero, the companion and every enemy";
    EXPECT_EQ(static_cast<std::size_t>(restored[1]), objects) << "every trap, item and stop";
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
}

}  // namespace
