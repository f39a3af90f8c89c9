// The camp's Swap over the caves' battle, with real keys (ROTHMEL_TEST_STAGE=caves:1 with
// ROTHMEL_TEST_CAVES_ROUTE=near, a herb a short straight walk from the hero): holding Control the
// hero walks onto the herb and leaves it lying; the menu key opens the camp, Underfoot shows the
// herb's commands and Swap lists the bag under the herb's name. Choosing a carried piece takes
// the herb into the bag and lays that piece where the herb lay, both told in the battle log, and
// the camp goes back to its command menu.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"

// Named: the suites share one translation unit in a unity build.
namespace caves_swap {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kCampOpens = "battle: the camp opens over the battle (command 1, 0)";
constexpr const char* kCommandMenu = "Camp: command menu with";
constexpr const char* kLastMenuClosed = "Camp: the last menu closed";
constexpr const char* kOnUnderfoot = "Camp: cursor on command 36";
constexpr const char* kHerbMenu = "Camp: lower menu for item 0x00000101";
constexpr const char* kOnSwap = "Camp: cursor on underfoot command 91";
constexpr const char* kListShown = "Camp: list of";
constexpr const char* kOnCarried = "Camp: cursor on item";
constexpr const char* kSwapped = "battle: the player swapped floor item 0x00000101 for carried item";
constexpr const char* kPickedUp = "was picked up.";

const std::regex kRouteLaid("battle: test route: item at cell ([0-9]+),([0-9]+), stairs at cell ([0-9]+),([0-9]+)");

std::string CampLines(const game_home_t& home) { return LinesWith(home, {"battle", "Camp", "[demo]"}); }

TEST(CavesSwap, SwapTakesTheHerbUnderfootAndLaysTheChosenCarriedPieceThere)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves-swap");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    const std::optional<route_cell_t> hero = HeroPlacedAt(home);
    ASSERT_TRUE(hero) << home.log_bytes();
    const std::optional<std::vector<int>> laid = LastRouteNumbers(home.log_lines(), kRouteLaid);
    ASSERT_TRUE(laid) << BattleLogLines(home);
    const route_cell_t item{(*laid)[0], (*laid)[1]};

    ASSERT_TRUE(HoldKey(window, "Control_L", true));
    const bool walked = WalkTo(home, window, *hero, item);
    ASSERT_TRUE(HoldKey(window, "Control_L", false));
    ASSERT_TRUE(walked) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kPickedUp), 0u) << "walked over, the herb still lies there";

    ASSERT_TRUE(RepeatUntilLogged(home, kCampOpens, [&] { PressKeysSlowly(window, {"space"}); })) << CampLines(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kCommandMenu) > 0; })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kOnUnderfoot, [&] { PressKeysSlowly(window, {"Down"}); })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kHerbMenu, [&] { PressKeysSlowly(window, {"Return"}); })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kOnSwap, [&] { PressKeysSlowly(window, {"Down"}); })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kListShown, [&] { PressKeysSlowly(window, {"Return"}); })) << CampLines(home);

    // The cursor onto a carried piece (past the organise row when it is shown), then Return.
    if (CountLogged(home, kOnCarried) == 0) {
        ASSERT_TRUE(RepeatUntilLogged(home, kOnCarried, [&] { PressKeysSlowly(window, {"Down"}); })) << CampLines(home);
    }
    const std::size_t on_underfoot = CountLogged(home, kOnUnderfoot);
    ASSERT_TRUE(RepeatUntilLogged(home, kSwapped, [&] { PressKeysSlowly(window, {"Return"}); })) << CampLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kPickedUp) > 0; })) << "the battle log names the herb";
    // Back in the command menu, its cursor on Underfoot again: the piece given lies there now.
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kOnUnderfoot) > on_underfoot; })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kLastMenuClosed, [&] { PressKeysSlowly(window, {"Escape"}); })) << CampLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace caves_swap
