// The party falls on the warden's floor with real keys (ROTHMEL_TEST_STAGE=caves:3): the caves
// play their own music; the hero, who carries two throwing stones down, holds Enter and strikes
// where it faces until it falls. With ROTHMEL_TEST_CAVES_ROUTE=faint the hero enters with a
// twentieth of its HP and falls within a few turns, to the poison and the blows of the warden
// and its whelps, or to hunger. The defeat's box asks its
// question; Enter closes it, the battle hands the turn back to caves.scb, which takes what a fall
// costs (throwing stones are
// lost on a defeat) and returns to the entrance: its music plays again and its choice comes back,
// live to the keys (Enter opens the camp). Nothing logs an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Pixels of the battle's questions' pure cyan text (the letters' cores, not their soft edges).
std::size_t QuestionCyanPixels(const std::string& window)
{
    const window_pixels_t pixels = WindowPixels(window);
    return static_cast<std::size_t>(std::count_if(pixels.rgb.begin(), pixels.rgb.end(), [](std::uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) < 60 && ((rgb >> 8) & 0xFF) > 220 && (rgb & 0xFF) > 220;
    }));
}

TEST(CavesFall, TheHeroFallsToTheWardenAndTheEntranceChoiceComesBackWithoutTheStones)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:3"}, {"ROTHMEL_TEST_CAVES_ROUTE", "faint"}},
                "caves-fall");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:3", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 0; }))
        << home.log_bytes();
    EXPECT_EQ(CountLogged(home, "[demo] caves: music 2"), 1u) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "[demo] caves: the hero is faint"), 1u) << BattleLogLines(home);

    // Enter held strikes each turn the hero has control, until the hero has fallen.
    ASSERT_TRUE(HoldKey(window, "Return", true));
    const std::size_t cyan = QuestionCyanPixels(window);
    const bool fell = WaitUntil(240s, [&] { return CountLogged(home, "battle: the party is defeated") > 0; });
    ASSERT_TRUE(HoldKey(window, "Return", false));
    ASSERT_TRUE(fell) << BattleLogLines(home);
    // The box asks its question in the questions' cyan: the fallen hero's name and where the party goes.
    std::size_t asked = 0;
    EXPECT_TRUE(WaitUntil(20s, [&] { return (asked = QuestionCyanPixels(window)) > cyan + 300; }))
        << "the defeat's question is drawn: " << asked << " cyan pixels against " << cyan;

    // The defeat's box waits for the player; Enter closes it and the battle ends.
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] caves: the battle ended at battle with result 3",
                                  [&] { SendKeys(window, "Return"); }))
        << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, "[demo] start: offers the entrance's facilities") > 0; }))
        << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "[demo] caves: the fall took Throwing Stone x2"), 1u) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "[demo] start: back at the entrance, music 1"), 1u) << BattleLogLines(home);
    const std::vector<std::string> lines = home.log_lines();
    bool kept_line = false;
    for (const std::string& line : lines)
        if (line.find("[demo] caves: the party keeps money") != std::string::npos) {
            kept_line = true;
            EXPECT_EQ(line.find("Throwing Stone"), std::string::npos) << line;
        }
    EXPECT_TRUE(kept_line) << BattleLogLines(home);

    // The choice takes the keys again: its first entry opens the camp.
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] camp: camp opened true", [&] { SendKeys(window, "Return"); }))
        << BattleLogLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
}

}  // namespace
