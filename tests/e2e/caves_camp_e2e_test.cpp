// The camp over the caves' battle, with real keys (ROTHMEL_TEST_STAGE=caves:1, the hero carrying
// three healing herbs): once the player has control, the menu key opens the camp's command menu
// over the battle, which stays drawn beneath it, the camp's money line on its caption band;
// Belongings, the herbs, Use hands the herb to the battle as the hero's turn (the HP line, one
// herb fewer) and closes the camp. Opened again,
// Escape closes it and the Right key steps the hero once more. The camp's Save opens the save
// screen over the battle. With a walker laid ahead of the hero, the bag's Throw throws a herb at
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <array>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kCampOpens = "battle: the camp opens over the battle (command 1, 0)";
constexpr const char* kCommandMenu = "Camp: command menu with";
constexpr const char* kLastMenuClosed = "Camp: the last menu closed";
constexpr const char* kHerbUsed = "battle: the player used carried item 0x00000101";
constexpr const char* kHerbThrown = "battle: the player throws carried item 0x00000101";
constexpr const char* kStepped = "battle: the player steps to cell";
constexpr const char* kCaptionShown = "battle: the caption band shows \"";

std::string CampLines(const game_home_t& home) { return LinesWith(home, {"battle", "Camp"}); }

// The menu key (Space, the default binding) until the camp's command menu shows.
bool OpenCamp(const game_home_t& home, const std::string& window)
{
    const std::size_t menus = CountLogged(home, kCommandMenu);
    return RepeatUntilLogged(home, kCampOpens, [&] { PressKeysSlowly(window, {"space"}); }) &&
           WaitUntil(30s, [&] { return CountLogged(home, kCommandMenu) > menus; });
}

// "HP a -> b, n left" of the herb's last use line.
struct herb_use_t {
    double before = -1;
    double after = -1;
    int left = -1;
};

// The strong blue of the camp's menus (the highlighted row) in the top left quarter of the
// logical screen, where the command menu opens; the cave floor beneath has none.
std::size_t MenuBluePixels(const rothmel::image::image_t& picture)
{
    std::size_t count = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::array<int, 3> rgb = LogicalPixel(picture, x, y);
            if (rgb[2] >= 120 && rgb[2] - rgb[0] >= 80 && rgb[0] < 80)
                ++count;
        }
    return count;
}

// White text in the right half of the caption band across the top, where the camp's money line
// shows beside the floor's name while the camp is open over the battle.
std::size_t CaptionTextPixels(const rothmel::image::image_t& picture)
{
    std::size_t count = 0;
    for (int y = 50; y < 95; ++y)
        for (int x = 700; x < 1090; ++x) {
            const std::array<int, 3> rgb = LogicalPixel(picture, x, y);
            if (rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200)
                ++count;
        }
    return count;
}

herb_use_t LastHerbUse(const game_home_t& home)
{
    herb_use_t use;
    for (const std::string& line : home.log_lines())
        if (const std::size_t at = line.find("HP "); line.find(kHerbUsed) != std::string::npos && at != std::string::npos)
            std::sscanf(line.c_str() + at, "HP %lf -> %lf, %d left", &use.before, &use.after, &use.left);
    return use;
}

TEST(CavesCamp, TheMenuKeyOpensTheCampOverTheBattleWhoseHerbIsTheHerosTurn)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-camp");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    const rothmel::image::image_t battle = WindowPicture(window);
    const std::size_t blue_before = MenuBluePixels(battle);

    // The command menu is drawn over the battle, which keeps being drawn beneath it.
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    rothmel::image::image_t over;
    EXPECT_TRUE(WaitUntil(30s, [&] {
        over = WindowPicture(window);
        return MenuBluePixels(over) > blue_before + 1000;
    })) << "the command menu is drawn";
    ASSERT_EQ(over.info.width, battle.info.width);
    const std::size_t pixels = static_cast<std::size_t>(battle.info.width) * battle.info.height;
    EXPECT_LT(DifferingPixels(battle, over), pixels / 2) << "the battle stays in sight beneath the menu";
    // The camp's money line stands on the battle's caption band beside the floor's name.
    EXPECT_TRUE(WaitUntil(10s, [&] { return CountLogged(home, kCaptionShown) > 0; })) << CampLines(home);
    EXPECT_TRUE(WaitUntil(10s, [&] {
        over = WindowPicture(window);
        return CaptionTextPixels(over) > CaptionTextPixels(battle) + 40;
    })) << "the money line is drawn on the band";

    // Belongings (the first command), the herbs (the first row), Use (the first action).
    const auto press_return = [&] { PressKeysSlowly(window, {"Return"}); };
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: list of", press_return)) << CampLines(home);
    // The list opens on its organise row; the herbs lie below it.
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: cursor on item 0x00000101", [&] { PressKeysSlowly(window, {"Down"}); }))
        << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: belongings actions for 0x00000101", press_return)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kHerbUsed, press_return)) << CampLines(home);
    const herb_use_t use = LastHerbUse(home);
    // The hero starts the floor unhurt: the herb's heal can only keep the HP where it is.
    EXPECT_GE(use.after, use.before) << "the herb heals";
    EXPECT_GT(use.before, 0);
    EXPECT_EQ(use.left, 2) << "one herb fewer in the bag";
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kLastMenuClosed) > 0; })) << "Use closes the camp";

    // Opened again, Escape closes it and the hero is the player's again.
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    const std::size_t closed = CountLogged(home, kLastMenuClosed);
    ASSERT_TRUE(RepeatUntilLogged(home, kLastMenuClosed, [&] { PressKeysSlowly(window, {"Escape"}); })) << CampLines(home);
    EXPECT_EQ(CountLogged(home, kLastMenuClosed), closed + 1);
    const std::size_t steps = CountLogged(home, kStepped);
    ASSERT_TRUE(HoldKey(window, "Right", true));
    const bool stepped = WaitUntil(30s, [&] { return CountLogged(home, kStepped) > steps; });
    ASSERT_TRUE(HoldKey(window, "Right", false));
    EXPECT_TRUE(stepped) << CampLines(home);

    // The camp's Save (its seventh command in a battle: Belongings, Underfoot, Skills, Devils,
    // Repos, Options, Save) opens the save screen over the battle.
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "battle: the player has control") > 0; }));
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    const std::size_t cyan_menu = MenuCyanPixels(window);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: cursor on command 41", [&] { PressKeysSlowly(window, {"Down"}); }))
        << CampLines(home);
    PressKeysSlowly(window, {"Return"});
    EXPECT_TRUE(WaitForMoreMenuCyan(window, cyan_menu, 30s)) << "the save screen is drawn";

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

// "battle: test walker: serial N at cell x,z, the hero faces d".
struct test_walker_t {
    unsigned serial = 0;
    int x = 0;
    int z = 0;
    int facing = 0;
};

std::optional<test_walker_t> TestWalker(const game_home_t& home)
{
    for (const std::string& line : home.log_lines()) {
        test_walker_t walker;
        if (const std::size_t at = line.find("battle: test walker: ");
            at != std::string::npos && std::sscanf(line.c_str() + at, "battle: test walker: serial %u at cell %d,%d, the hero faces %d",
                                                   &walker.serial, &walker.x, &walker.z, &walker.facing) == 4)
            return walker;
    }
    return std::nullopt;
}

// The last thrown item's landing: its outcome (0 landed, 1 hit) and cell.
struct landing_t {
    int outcome = -1;
    int x = 0;
    int z = 0;
};

std::optional<landing_t> LastLanding(const game_home_t& home)
{
    std::optional<landing_t> last;
    for (const std::string& line : home.log_lines()) {
        landing_t landing;
        int from_x = 0;
        int from_z = 0;
        unsigned id = 0;
        if (const std::size_t at = line.find("battle: thrown item ");
            at != std::string::npos &&
            std::sscanf(line.c_str() + at, "battle: thrown item 0x%x from cell %d,%d: outcome %d at cell %d,%d", &id,
                        &from_x, &from_z, &landing.outcome, &landing.x, &landing.z) == 6)
            last = landing;
    }
    return last;
}

// caves:1 with a walker laid three steps ahead of the hero (ROTHMEL_TEST_CAVES_ROUTE=walker):
// Belongings, the herbs, Throw (the action after Use) throws one herb straight ahead at the
// walker as the hero's turn. The battle log names the throw, one herb fewer is carried, and the
// herb reaches the walker: it hits it or comes down beside it. Then the skill list shows the
// hero's attack's reach on the floor and uses it.
TEST(CavesCamp, TheBagThrowsAHerbAtTheWalkerAheadAndTheSkillListShowsAndUsesASkill)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}, {"ROTHMEL_TEST_CAVES_ROUTE", "walker"}},
                "caves-throw");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    const std::optional<test_walker_t> walker = TestWalker(home);
    ASSERT_TRUE(walker) << BattleLogLines(home);
    MovePointer(window, 5, 700);

    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    const auto press_return = [&] { PressKeysSlowly(window, {"Return"}); };
    const auto press_down = [&] { PressKeysSlowly(window, {"Down"}); };
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: list of", press_return)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: cursor on item 0x00000101", press_down)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: belongings actions for 0x00000101", press_return)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: cursor on action 86", press_down)) << CampLines(home);
    // With the cursor on Throw the floor shows the flight's reach and arc.
    EXPECT_TRUE(WaitUntil(10s, [&] { return CountLogged(home, "battle: throw arc of carried item 0x00000101") > 0; }))
        << BattleLogLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kHerbThrown, press_return)) << CampLines(home);
    // A herb flies with its own use, so that it heals what it hits.
    EXPECT_EQ(CountLogged(home, "battle: the player throws carried item 0x00000101 with skill 0x00000101 facing"), 1u);
    EXPECT_EQ(CountLogged(home, ", 2 left"), 1u) << "one herb fewer in the bag\n" << CampLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kLastMenuClosed) > 0; })) << "Throw closes the camp";

    // The battle log's line names the thrower and the herb.
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "battle log: ") > 0 && CountLogged(home, "threw") > 0; }))
        << BattleLogLines(home);
    const std::string log = LinesWith(home, {"battle log: "});
    EXPECT_NE(log.find("threw"), std::string::npos) << log;
    EXPECT_NE(log.find("Healing Herb"), std::string::npos) << log;

    ASSERT_TRUE(WaitUntil(30s, [&] { return LastLanding(home).has_value(); })) << BattleLogLines(home);
    const landing_t landing = *LastLanding(home);
    EXPECT_TRUE(landing.outcome == 1 || (std::abs(landing.x - walker->x) <= 1 && std::abs(landing.z - walker->z) <= 1))
        << "the herb came down at cell " << landing.x << "," << landing.z << ", the walker stands at " << walker->x << ","
        << walker->z << "\n" << BattleLogLines(home);

    // The skill list (the third command): the chosen row asks for its skill's reach on the floor
    // around the hero, and Return uses it as the hero's turn. The menu key opens the camp again
    // once the throw's turn has played.
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: cursor on command 37", press_down)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "battle: preview of skill 0x03000001", press_return)) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, "battle: the player uses skill 0x03000001 from a menu", press_return))
        << CampLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
