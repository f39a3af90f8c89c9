// The hero walks onto what lies on the Lantern Caves' floors with real keys (ROTHMEL_TEST_STAGE=
// caves:1 with ROTHMEL_TEST_CAVES_ROUTE=near, which lays an item and a second stairs down a short
// straight walk from the hero and logs their cells): on floors 1 and 2 the item is drawn until
// the hero picks it up (its pick-up line in the battle log), the stairs ask whether to go down,
// Y answers, and the next floor is entered with its title drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

TEST(CavesRoute, TheHeroPicksUpTheItemsAndTakesTheStairsDownToFloorThree)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves-route");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:1", kStartLimit)) << home.log_bytes();
    // Each floor's battle gives the player control once.
    for (const int floor : {1, 2}) {
        ASSERT_TRUE(WaitUntil(90s, [&] {
            return CountLogged(home, "battle: the player has control") >= static_cast<std::size_t>(floor);
        })) << BattleLogLines(home);
        DescendByTheRoute(home, window, floor);
        if (HasFatalFailure())
            return;
    }

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
}

}  // namespace
