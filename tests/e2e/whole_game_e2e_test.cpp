// The whole demo played by a player's input alone (keys, clicks and the drawn picture): the
// launcher's Start, the title's New Game, the opening to its lantern, the entrance's shop (the
// sword bought), storage and camp (the shield worn), "Into the caves", floors 1 and 2 walked over their
// items and down their stairs, the warden of floor 3 struck down, its reward picked up and the
// caves left by the stairs it opened, and back at the entrance a save
// by the camp's Save. Quit with Alt+F4 and Y and started again, the title's Load brings the slot
// back: the log and the picture of the belongings show the money, level and bag that were saved.
// ROTHMEL_TEST_CAVES_ROUTE=near only shortens the walks: an item and a second stairs lie a few
// steps from the hero, and the warden, with all its HP, stands beside him.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/game_thread.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The belongings list's count line ("Belongings 3/15") and the entrance's night sky above the
// camp, in the 1280 x 720 window: the list's cursor row may differ after a load.
constexpr std::uint32_t kListLeft = 220;
constexpr std::uint32_t kListTop = 0;
constexpr std::uint32_t kListRight = 1280;
constexpr std::uint32_t kListBottom = 90;
constexpr std::uint32_t kCountTop = 252;
constexpr std::uint32_t kCountBottom = 280;

TEST(WholeGame, FromTheLauncherToTheWardensFallSavedAndLoadedBack)
{
    game_home_t home;
    std::string kept;
    rothmel::image::image_t belongings;
    {
        // An empty launcher value shows the launcher as a player sees it.
        game_t game(home,
                    {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", ""}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                    "whole-game");
        const std::string window = StartFromTheLauncher(home);
        ASSERT_FALSE(window.empty()) << game.output();
        ASSERT_NO_FATAL_FAILURE(PlayTheOpening(home, window));
        ASSERT_NO_FATAL_FAILURE(BuyTheSword(home, window));
        ASSERT_NO_FATAL_FAILURE(WearTheShield(home, window));
        const std::size_t offers = CountLogged(home, kEntranceOffered);
        ASSERT_NO_FATAL_FAILURE(GoIntoTheCaves(home, window));
        for (const int floor : {1, 2}) {
            ASSERT_TRUE(WaitUntil(120s, [&] {
                return CountLogged(home, "battle: the player has control") >= static_cast<std::size_t>(floor);
            })) << BattleLogLines(home);
            ASSERT_NO_FATAL_FAILURE(DescendByTheRoute(home, window, floor));
        }
        ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, "battle: the player has control") >= 3; }))
            << BattleLogLines(home);
        ASSERT_NO_FATAL_FAILURE(StrikeDownTheWarden(home, window));
        ASSERT_FALSE(TakeTheWardensRewardAndLeave(home, window).empty()) << BattleLogLines(home);

        // Back at the entrance with what was won: the warden's experience among it.
        ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] start: back at the entrance") > 0; }))
            << BattleLogLines(home);
        ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kEntranceOffered) > offers; })) << BattleLogLines(home);
        kept = LastAfter(home, "[demo] caves: the party keeps ");
        ASSERT_FALSE(kept.empty()) << BattleLogLines(home);
        std::smatch experience;
        ASSERT_TRUE(std::regex_search(kept, experience, std::regex(", experience ([0-9]+),"))) << kept;
        EXPECT_GT(std::stoi(experience[1]), 0) << "the warden's fall earns experience: " << kept;

        belongings = PictureOfTheBelongings(home, window);
        ASSERT_GT(belongings.info.width, 0u) << LinesWith(home, {"[demo]", "Camp:", "battle"});
        ASSERT_TRUE(OpenTheSaveScreenFromTheCamp(home, window)) << LinesWith(home, {"[demo]", "Camp:", "battle"});
        ASSERT_TRUE(SaveOnTheFirstPanel(home, window)) << LinesWith(home, {"[demo]", "Camp:", "battle"});
        CloseAndConfirmQuit(game, window);
        EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
        ExpectNoProblemLogged(home);
    }

    // Started again (the launcher passed unseen this time), the title's Load brings the party
    // back at the entrance with what it was saved with.
    game_t again(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "whole-game-load");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << again.output();
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle(home, window, [&] { return CountLogged(home, "[demo] start: loaded with") > 0; }));
    EXPECT_EQ(LastAfter(home, "[demo] start: loaded with "), kept) << "money, level, experience and bag as saved";
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kEntranceOffered) > 0; })) << LinesWith(home, {"[demo]", "Camp:", "battle"});
    const rothmel::image::image_t loaded = PictureOfTheBelongings(home, window);
    ASSERT_EQ(loaded.info.width, belongings.info.width) << LinesWith(home, {"[demo]", "Camp:", "battle"});
    EXPECT_LT(DifferingPixelsIn(belongings, loaded, kListLeft, kCountTop, kListLeft + 340, kCountBottom), 50u)
        << "the bag counts its entries as when it was saved";
    EXPECT_LT(DifferingPixelsIn(belongings, loaded, kListLeft, kListTop, kListRight, kListBottom), 200u)
        << "the entrance is drawn behind the camp as when it was saved";
    CloseAndConfirmQuit(again, window);
    EXPECT_TRUE(again.wait(kEndLimit).exited) << again.output();
    ExpectNoProblemLogged(home);
}

}  // namespace
