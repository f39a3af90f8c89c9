// The developers' typed words in the caves' battle, with real keys: typed without the
// Applications key a word does nothing; holding it, "dmp" writes the state header and a line per
// unit into the debug log, "save" turns the save switch on, and "dying" brings the hero's HP to 1,
// as the next dump shows; "eye" switches every reveal on; "win" (the caves' stairs carry no
// destination code, so no trap wins at once) fells every enemy, and the next dump lists fewer
// units.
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
constexpr const char* kMassacre = "@WIN massacre\tserial:";
constexpr const char* kRevealOn = "@eye on \tserial:";
// A unit's line of the dump (floor objects have no level).
constexpr const char* kUnitLine = " Lv:";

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

TEST(CavesDebugWords, TheRevealAndWinningWordsShowTheFloorAndFellEveryEnemy)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-debug-win");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();

    ASSERT_TRUE(HoldKey(window, "Menu", true));
    TypeWord(window, "dmp");
    ASSERT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDumpHeader) > 0; })) << BattleLogLines(home);
    const std::size_t units_before = CountLogged(home, kUnitLine);
    ASSERT_GT(units_before, 1u) << "the hero and the floor's enemies";
    TypeWord(window, "eye");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kRevealOn) > 0; })) << BattleLogLines(home);
    TypeWord(window, "win");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kMassacre) > 0; })) << BattleLogLines(home);
    TypeWord(window, "dmp");
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(home, kDumpHeader) > 1; })) << BattleLogLines(home);
    const std::size_t units_after = CountLogged(home, kUnitLine) - units_before;
    EXPECT_GE(units_after, 1u) << "the hero stays";
    EXPECT_LT(units_after, units_before) << "the enemies are gone: " << LinesWith(home, {kUnitLine});
    ASSERT_TRUE(HoldKey(window, "Menu", false));

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace caves_debug_words
