// The camp's Underfoot over the caves' battle, with real keys (ROTHMEL_TEST_STAGE=caves:1 with
// ROTHMEL_TEST_CAVES_ROUTE=near, a herb and a second stairs down a short straight walk from the
// hero): holding Control the hero walks onto the herb without picking it up; the menu key opens
// the camp, Underfoot shows the herb's commands and Pick up puts it into the bag with its line in
// the battle log, after which Underfoot is grey. On the stairs the hero first answers No;
// Underfoot then offers the stairs, Use asks again as stepping on them does, and Y takes the
// party down to floor 2.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"

// Named: the suites share one translation unit in a unity build.
namespace caves_underfoot {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kCampOpens = "battle: the camp opens over the battle (command 1, 0)";
constexpr const char* kCommandMenu = "Camp: command menu with";
constexpr const char* kLastMenuClosed = "Camp: the last menu closed";
constexpr const char* kOnUnderfoot = "Camp: cursor on command 36";
constexpr const char* kHerbMenu = "Camp: lower menu for item 0x00000101";
constexpr const char* kOnPickUp = "Camp: cursor on underfoot command 90";
constexpr const char* kHerbTaken = "battle: the player took floor item 0x00000101 into the bag";
constexpr const char* kPickedUp = "was picked up.";
constexpr const char* kStairsMenu = "Camp: lower menu for object 0x2b000010";
constexpr const char* kOnUse = "Camp: cursor on underfoot command 97";
constexpr const char* kStairsUsed = "battle: the player used floor object 0x2b000010: it went off";
constexpr const char* kStairsGoOff = "battle: a trap goes off: 0x2b000010";
constexpr const char* kDownToFloorTwo = "[demo] caves: down to floor 2";

const std::regex kRouteLaid("battle: test route: item at cell ([0-9]+),([0-9]+), stairs at cell ([0-9]+),([0-9]+)");

std::string CampLines(const game_home_t& home) { return LinesWith(home, {"battle", "Camp", "[demo]"}); }

// The menu key (Space) until the camp's command menu shows.
bool OpenCamp(const game_home_t& home, const std::string& window)
{
    const std::size_t menus = CountLogged(home, kCommandMenu);
    return RepeatUntilLogged(home, kCampOpens, [&] { PressKeysSlowly(window, {"space"}); }) &&
           WaitUntil(30s, [&] { return CountLogged(home, kCommandMenu) > menus; });
}

// The strong blue of a camp menu's lit row right of the command menu (which opens at x 70 and
// keeps left of 320), where the lower menu opens beside it; the cave floor has none.
std::size_t SubmenuBluePixels(const rothmel::image::image_t& picture)
{
    std::size_t count = 0;
    for (int y = 100; y < 500; ++y)
        for (int x = 330; x < 960; ++x) {
            const std::array<int, 3> rgb = LogicalPixel(picture, x, y);
            if (rgb[2] >= 120 && rgb[2] - rgb[0] >= 80 && rgb[0] < 80)
                ++count;
        }
    return count;
}

// From the command menu: Down onto Underfoot, then Return until its lower menu is logged.
bool OpenUnderfoot(const game_home_t& home, const std::string& window, const char* menu)
{
    return RepeatUntilLogged(home, kOnUnderfoot, [&] { PressKeysSlowly(window, {"Down"}); }) &&
           RepeatUntilLogged(home, menu, [&] { PressKeysSlowly(window, {"Return"}); });
}

TEST(CavesUnderfoot, UnderfootPicksUpTheHerbAndUsesTheStairsDown)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}, {"ROTHMEL_TEST_CAVES_ROUTE", "near"}},
                "caves-underfoot");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    const std::optional<route_cell_t> hero = HeroPlacedAt(home);
    ASSERT_TRUE(hero) << home.log_bytes();
    const std::optional<std::vector<int>> laid = LastRouteNumbers(home.log_lines(), kRouteLaid);
    ASSERT_TRUE(laid) << BattleLogLines(home);
    const route_cell_t item{(*laid)[0], (*laid)[1]};
    const route_cell_t stairs{(*laid)[2], (*laid)[3]};

    // Holding fast-forward (Control) the hero walks over the herb and leaves it lying.
    ASSERT_TRUE(HoldKey(window, "Control_L", true));
    const bool walked = WalkTo(home, window, *hero, item);
    ASSERT_TRUE(HoldKey(window, "Control_L", false));
    ASSERT_TRUE(walked) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, kPickedUp), 0u) << "walked over, the herb still lies there";

    // Underfoot lists the herb; Pick up (below its three actions) takes it into the bag and
    // the lower menu goes back to the command menu, which Escape closes.
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    const std::size_t blue_before = SubmenuBluePixels(WindowPicture(window));
    ASSERT_TRUE(OpenUnderfoot(home, window, kHerbMenu)) << CampLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return SubmenuBluePixels(WindowPicture(window)) > blue_before + 500; }))
        << "the lower menu is drawn beside the command menu";
    ASSERT_TRUE(RepeatUntilLogged(home, kOnPickUp, [&] { PressKeysSlowly(window, {"Down"}); })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kHerbTaken, [&] { PressKeysSlowly(window, {"Return"}); })) << CampLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kPickedUp) > 0; })) << "the battle log names the herb";
    // The command menu lists its commands afresh: Underfoot is grey now and explains why.
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "Camp: cursor on command -36") > 0; })) << CampLines(home);
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: command 36 refused", [&] { PressKeysSlowly(window, {"Return"}); }))
        << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kLastMenuClosed, [&] { PressKeysSlowly(window, {"Escape"}); })) << CampLines(home);

    // On the stairs: No to their question, so the hero stands on them.
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "battle: the player has control") > 0; }));
    ASSERT_TRUE(WalkTo(home, window, item, stairs)) << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kStairsGoOff) > 0; })) << BattleLogLines(home);
    std::this_thread::sleep_for(1s);
    PressKeysSlowly(window, {"n", "Return"});
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(CountLogged(home, kDownToFloorTwo), 0u) << CampLines(home);

    // Underfoot offers the stairs; Use asks again and Y goes down.
    ASSERT_TRUE(OpenCamp(home, window)) << CampLines(home);
    ASSERT_TRUE(OpenUnderfoot(home, window, kStairsMenu)) << CampLines(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kOnUse) > 0; })) << CampLines(home);
    ASSERT_TRUE(RepeatUntilLogged(home, kStairsUsed, [&] { PressKeysSlowly(window, {"Return"}); })) << CampLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kLastMenuClosed) >= 2; })) << "Use closes the camp";
    ASSERT_TRUE(RepeatUntilLogged(home, kDownToFloorTwo, [&] { PressKeysSlowly(window, {"y", "Return"}); }))
        << CampLines(home);
    EXPECT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: floor 2 entered") > 0; })) << BattleLogLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace caves_underfoot
