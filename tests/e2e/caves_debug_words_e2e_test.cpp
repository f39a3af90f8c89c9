// The developers' typed words in the caves' battle, with real keys: typed without the
// Applications key a word does nothing; holding it, "dmp" writes the state header and a line per
// unit into the debug log, "save" turns the save switch on, and "dying" brings the hero's HP to 1,
// as the next dump shows; "win" leaves the first floor by its stairs, and the next dump is
// written on the second floor.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/game_run.h"

// Named: the suites share one translation unit in a unity build.
namespace caves_debug_words {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kDumpHeader = "@DMP\tserial:";
constexpr const char* kHeroLine = " Pos:(";
constexpr const char* kSaveOn = "@SAVE on \tserial:";
constexpr const char* kDying = "@DYING\tserial:";
constexpr const char* kOneHp = " HP:1/";
constexpr const char* kWin = "@WIN\tserial:";
constexpr const char* kControl = "battle: the player has control";
constexpr const char* kSecondFloor = " floor:2 ";

void TypeWord(const std::string& window, const char* word)
{
    for (const char* c = word; *c != '\0'; ++c)
        PressKeysSlowly(window, {std::string(1, *c)});
}

TEST(CavesDebugWords, HoldingTheApplicationsKeyTheTypedWordsWriteTheStateIntoTheLog)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-debug-words");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();

    TypeWord(window, "dmp");
    EXPECT_FALSE(WaitUntil(3s, [&] { return CountLogged(home, kDumpHeader) > 0; })) << "not without the key";

    ASSERT_TRUE(HoldKey(window, "Menu", true));
    TypeWord(window, "dmp");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDumpHeader) > 0; })) << BattleLogLines(home);
    EXPECT_GT(CountLogged(home, kHeroLine), 1u) << "a line for each unit";
    TypeWord(window, "save");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kSaveOn) > 0; })) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kOneHp), 0u);
    TypeWord(window, "dying");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDying) > 0; })) << BattleLogLines(home);
    TypeWord(window, "dmp");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDumpHeader) > 1; })) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(5s, [&] { return CountLogged(home, kOneHp) > 0; })) << "the hero's line in the second dump";
    ASSERT_TRUE(HoldKey(window, "Menu", false));

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

TEST(CavesDebugWords, TheWinningWordLeavesTheFirstFloorByItsStairs)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-debug-win");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();

    ASSERT_TRUE(HoldKey(window, "Menu", true));
    TypeWord(window, "win");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kWin) > 0; })) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, kControl) > 1; })) << "the next floor's battle";
    TypeWord(window, "dmp");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDumpHeader) > 0; })) << BattleLogLines(home);
    EXPECT_NE(LinesWith(home, {kDumpHeader}).find(kSecondFloor), std::string::npos) << LinesWith(home, {"@"});
    ASSERT_TRUE(HoldKey(window, "Menu", false));

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace caves_debug_words
