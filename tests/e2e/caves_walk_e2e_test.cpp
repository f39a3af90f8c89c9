// The hero walks the Lantern Caves with real keys (ROTHMEL_TEST_STAGE=caves:1): once the battle's
// driver gives the player control, holding Right steps the hero east, and once the key is up the
// hero stands until the next key (Down); nothing logs an error or a warning.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct walk_cell_t {
    int x;
    int z;
};

std::optional<walk_cell_t> LastCellLogged(const std::vector<std::string>& lines, const std::regex& pattern)
{
    std::optional<walk_cell_t> cell;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            cell = walk_cell_t{std::stoi(match[1]), std::stoi(match[2])};
    }
    return cell;
}

const std::regex kPlacedAt("battle: player 0x[0-9a-f]+ placed at cell ([0-9]+),([0-9]+)");
const std::regex kStepsTo("battle: the player steps to cell ([0-9]+),([0-9]+) facing ([0-9])");

TEST(CavesWalk, ARightKeyStepsTheHeroEastAndTheHeroStandsOnceItIsUp)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-walk");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:1", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 0; }))
        << home.log_bytes();
    const std::optional<walk_cell_t> start = LastCellLogged(home.log_lines(), kPlacedAt);
    ASSERT_TRUE(start) << home.log_bytes();

    // The hero walks while a direction is held; a frame of the sanitised build on a loaded machine
    // may outlast a short tap, so the key stays down until the step is seen.
    ASSERT_TRUE(HoldKey(window, "Right", true));
    const bool stepped = WaitUntil(30s, [&] { return CountLogged(home, "battle: the player steps to cell") > 0; });
    ASSERT_TRUE(HoldKey(window, "Right", false));
    ASSERT_TRUE(stepped) << BattleLogLines(home);
    const std::vector<std::string> lines = home.log_lines();
    std::optional<walk_cell_t> first;
    for (const std::string& line : lines) {
        std::smatch match;
        if (!first && std::regex_search(line, match, kStepsTo)) {
            first = walk_cell_t{std::stoi(match[1]), std::stoi(match[2])};
            EXPECT_EQ("2", match[3].str()) << "the hero faces east";
        }
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(start->x + 1, first->x) << home.log_bytes();
    EXPECT_EQ(start->z, first->z);

    // Once the key is up the hero stands: it does not walk on east into the wall of its room
    // (two cells away) in the time it would take, nor before the next key (Down).
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(CountLogged(home, "battle: the player cannot step toward 2"), 0u) << BattleLogLines(home);
    ASSERT_TRUE(HoldKey(window, "Down", true));
    const bool turned = WaitUntil(30s, [&] {
        return CountLogged(home, "battle: the player cannot step toward 4") > 0 || CountLogged(home, "facing 4") > 0;
    });
    ASSERT_TRUE(HoldKey(window, "Down", false));
    ASSERT_TRUE(turned) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "battle: the player cannot step toward 2"), 0u) << BattleLogLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    // The battle's hooks still listed on docs/unfilled-services.md say once that they are empty.
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
}

}  // namespace
