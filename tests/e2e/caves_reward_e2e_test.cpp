// The warden's fall with real keys (ROTHMEL_TEST_STAGE=caves:3, ROTHMEL_TEST_CAVES_ROUTE=near sets
// the warden, with all its HP, beside the hero): the hero turns to it and strikes until it falls; the
// caves lay its reward where it stood (the Warden's Lantern, the demo's reward for the floor) and
// open a way out. The hero steps onto the reward, whose pick-up is logged, and leaves by the
// stairs, which ask whether to leave the caves; back at the entrance the lantern is lit and the
// guide greets the party, whose bag holds the lantern. Nothing logs an error.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_thread.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

TEST(CavesReward, TheWardensFallLeavesItsRewardWhichTheHeroCarriesOut)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:3"}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves-reward");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:3", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 0; }))
        << home.log_bytes();
    ASSERT_NO_FATAL_FAILURE(StrikeDownTheWarden(home, window));
    EXPECT_EQ(CountLogged(home, "battle: reward 0x04000101 at cell"), 1u) << BattleLogLines(home);

    const std::string taken = TakeTheWardensRewardAndLeave(home, window);
    EXPECT_NE(taken.find("Warden's Lantern"), std::string::npos) << taken << "\n" << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] caves: the party keeps ") > 0; }))
        << BattleLogLines(home);
    EXPECT_NE(LastAfter(home, "[demo] caves: the party keeps ").find("Warden's Lantern x1"), std::string::npos)
        << BattleLogLines(home);
    // The fall gave the reward once, and the visit ended by the stairs, not by the win.
    EXPECT_EQ(CountLogged(home, kWardenFell), 1u) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] start: back at the entrance") > 0; }))
        << BattleLogLines(home);
    // The way out asked what it is, and the entrance welcomed the party back with the lantern lit.
    EXPECT_GE(CountLogged(home, "battle: the trap asks \"Leave the caves?\""), 1u) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "battle: the trap asks \"Go down the stairs?\""), 0u) << BattleLogLines(home);
    EXPECT_GE(CountLogged(home, "battle log: A way leads out of the caves."), 1u) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kHomecoming), 1u) << BattleLogLines(home);
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
    ExpectNoProblemLogged(home);
}

}  // namespace
