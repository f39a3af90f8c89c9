// The hero walks the Lantern Caves with real keys (ROTHMEL_TEST_STAGE=caves:1): once the battle's
// driver gives the player control, holding Right steps the hero east, and once the key is up the
// hero stands until the next key (Down); a press toward the companion changes places with it, and
// a key held into what stops the hero spends no turn; nothing logs an error or a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/caves_route_walk.h"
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

const std::regex kCompanionAt("battle: companion 0x[0-9a-f]+ placed at cell ([0-9]+),([0-9]+)");
constexpr const char* kTurnTaken = "battle: the player's command";
constexpr const char* kMakesWay = "who makes way";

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

// A press toward the companion is one turn in which the two change places: the hero steps onto
// its cell and, pressed back, onto his old cell, where it now stands. Held into what stops him,
// the hero spends no turn and the battle log says once what is in the way.
TEST(CavesWalk, APressTowardTheCompanionChangesPlacesAndAHeldKeyIntoAWallSpendsNoTurn)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-blocked");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    const std::optional<walk_cell_t> hero = LastCellLogged(home.log_lines(), kPlacedAt);
    const std::optional<walk_cell_t> companion = LastCellLogged(home.log_lines(), kCompanionAt);
    ASSERT_TRUE(hero && companion) << BattleLogLines(home);
    ASSERT_EQ(std::abs(hero->x - companion->x) + std::abs(hero->z - companion->z), 1)
        << "the companion stands straight behind the hero";
    const route_cell_t from{hero->x, hero->z}, to{companion->x, companion->z};

    const std::size_t turns = CountLogged(home, kTurnTaken);
    ASSERT_TRUE(WalkTo(home, window, from, to)) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kMakesWay), 1u) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kTurnTaken), turns + 1) << "one press, one turn";
    // The companion took the hero's old cell: stepping back there is passing it again.
    ASSERT_TRUE(WalkTo(home, window, to, from)) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kMakesWay), 2u) << BattleLogLines(home);

    // On toward the companion's first cell and past it until something stops the hero; held on,
    // the key spends no turn and the log tells once what is in the way.
    const std::string key = RouteKey(from, to);
    ASSERT_TRUE(HoldKey(window, key, true));
    const bool stopped = WaitUntil(90s, [&] { return CountLogged(home, "battle: the player cannot step toward") > 0; });
    const std::size_t stopped_turns = CountLogged(home, kTurnTaken);
    std::this_thread::sleep_for(3s);
    const std::size_t held_turns = CountLogged(home, kTurnTaken);
    ASSERT_TRUE(HoldKey(window, key, false));
    ASSERT_TRUE(stopped) << BattleLogLines(home);
    EXPECT_EQ(held_turns, stopped_turns) << "a held key spends no turns on a step that goes nowhere";
    const std::size_t told = CountLogged(home, "battle log: The way is blocked.") +
                             CountLogged(home, "is in the way.");
    EXPECT_EQ(told, 1u) << BattleLogLines(home);

    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
