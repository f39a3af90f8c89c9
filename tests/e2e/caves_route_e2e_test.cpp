// The hero walks onto what lies on the Lantern Caves' floors with real keys (ROTHMEL_TEST_STAGE=
// caves:1 with ROTHMEL_TEST_CAVES_ROUTE=near, which lays an item and a second stairs down a short
// straight walk from the hero and logs their cells): on floors 1 and 2 the item is drawn until
// the hero picks it up (its pick-up line in the battle log), the companion walks on with him, the
// stairs ask whether to go down, Y answers, and the next floor is entered with its title drawn.
// With ROTHMEL_TEST_CAVES_ROUTE=trap a poison needle lies on the walk's first cell: the hero steps
// onto it and it goes off. Without a route the aim aids are drawn around the hero, and the pointer
// on him outlines his cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct laid_route_t {
    route_cell_t item;
    route_cell_t stairs;
};

const std::regex kRoutePlacedAt("battle: player 0x[0-9a-f]+ placed at cell ([0-9]+),([0-9]+)");
const std::regex kTrapLaid("battle: test route: trap at cell ([0-9]+),([0-9]+)");
const std::regex kCompanionsBeside("battle: resume point stored on turn [0-9]+: .*; companions beside: ([0-9]+)");
const std::regex kRouteLaid("battle: test route: item at cell ([0-9]+),([0-9]+), stairs at cell ([0-9]+),([0-9]+)");

// Holds the arrow toward the next cell until the hero's step there is logged, then lets it go.
bool StepTo(const game_home_t& home, const std::string& window, route_cell_t from, route_cell_t to)
{
    const std::string stepped = "battle: the player steps to cell " + std::to_string(to.x) + "," + std::to_string(to.z);
    const std::size_t before = CountLogged(home, stepped.c_str());
    const std::string key = RouteKey(from, to);
    if (!HoldKey(window, key, true))
        return false;
    const bool seen = WaitUntil(30s, [&] { return CountLogged(home, stepped.c_str()) > before; });
    HoldKey(window, key, false);
    return seen;
}

// The items lie in violet sacks: nothing else on the floor, the units or the panels shows that
// colour.
bool IsSack(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    return b > 120 && r > 80 && b - g > 70 && r - g > 40;
}

std::size_t SackPixels(const rothmel::image::image_t& p)
{
    std::size_t sack = 0;
    for (std::size_t i = 0; i < p.data.size() / 4; ++i)
        sack += IsSack(p, i) ? 1 : 0;
    return sack;
}

// Sack pixels where the camera keeps the hero: the middle tenth of the width, from 0.38 to 0.6 of
// the height (his figure and the cell he stands on).
std::size_t SackPixelsAtHero(const rothmel::image::image_t& p)
{
    const std::size_t width = p.info.width, height = p.info.height;
    std::size_t sack = 0;
    for (std::size_t y = height * 38 / 100; y < height * 60 / 100; ++y)
        for (std::size_t x = width / 2 - width / 20; x < width / 2 + width / 20; ++x)
            sack += IsSack(p, y * width + x) ? 1 : 0;
    return sack;
}

// On a floor whose battle gave the player control: the hero walks onto the route's item, which is
// picked up and vanishes from under him, then onto the stairs; Y and Return answer the question,
// and the next floor is entered with its title drawn.
void DescendFrom(const game_home_t& home, const std::string& window, int floor)
{
    const std::string next = std::to_string(floor + 1);
    const std::vector<std::string> lines = home.log_lines();
    const std::optional<std::vector<int>> placed = LastRouteNumbers(lines, kRoutePlacedAt);
    ASSERT_TRUE(placed) << home.log_bytes();
    const std::optional<std::vector<int>> laid = LastRouteNumbers(lines, kRouteLaid);
    ASSERT_TRUE(laid) << BattleLogLines(home);
    const route_cell_t hero{(*placed)[0], (*placed)[1]};
    const laid_route_t route{{(*laid)[0], (*laid)[1]}, {(*laid)[2], (*laid)[3]}};

    // The items are drawn, the route's beside the hero; F12 keeps the picture with the stairs.
    EXPECT_FALSE(ShootNow(home, window).empty());
    EXPECT_GT(SackPixels(WindowPicture(window)), 40u) << "the items' sacks are drawn on floor " << floor;

    const std::size_t picked = CountLogged(home, "was picked up.");
    ASSERT_TRUE(WalkTo(home, window, hero, route.item)) << BattleLogLines(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "was picked up.") > picked; })) << BattleLogLines(home);
    // Picked up, its sack is gone from under the hero (the camera keeps him in the middle).
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        return SackPixelsAtHero(p) == 0;
    })) << "the sack is gone once picked up on floor " << floor;

    ASSERT_TRUE(WalkTo(home, window, route.item, route.stairs)) << BattleLogLines(home);
    // The companion walks on with the hero: nobody went back, and the resume point of the last
    // turn still counts it beside him.
    EXPECT_EQ(CountLogged(home, "went back."), 0u) << BattleLogLines(home);
    const std::optional<std::vector<int>> beside = LastRouteNumbers(home.log_lines(), kCompanionsBeside);
    ASSERT_TRUE(beside) << home.log_bytes();
    EXPECT_EQ((*beside)[0], 1) << "the companion is still beside the hero on floor " << floor;
    // The stairs ask; Y picks going down and Return confirms (sent again while the question may
    // not have opened yet).
    const std::string down = "[demo] caves: down to floor " + next;
    ASSERT_TRUE(RepeatUntilLogged(home, down.c_str(), [&] { PressKeysSlowly(window, {"y", "Return"}); }))
        << BattleLogLines(home);
    const std::string entered = "battle: floor " + next + " entered";
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, entered.c_str()) > 0; })) << BattleLogLines(home);
    const std::string title = "battle: floor title Lantern Caves  " + next + "F";
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, title.c_str()) > 0; })) << BattleLogLines(home);
    // The title band over the new floor: the picture is not the black between the floors.
    EXPECT_TRUE(WaitForPicture(window, 20s, [](const rothmel::image::image_t& p) {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < p.data.size(); i += 4)
            lit += (p.data[i] + p.data[i + 1] + p.data[i + 2]) > 120 ? 1 : 0;
        return lit > 2000;
    })) << "floor " << next << " and its title are drawn";
}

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
        DescendFrom(home, window, floor);
        if (HasFatalFailure())
            return;
    }

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
}

// A line of the battle log (as the debug log follows it) holding both texts.
bool BattleLogLineWith(const game_home_t& home, const std::string& text, const std::string& also)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("battle log: ");
        if (at != std::string::npos && line.find(text, at) != std::string::npos && line.find(also, at) != std::string::npos)
            return true;
    }
    return false;
}

// The log view's dark blue panel in the middle of the logical screen (the floor is grey-brown).
std::size_t LogPanelPixels(const rothmel::image::image_t& picture)
{
    std::size_t count = 0;
    for (int y = 220; y < 580; y += 2)
        for (int x = 320; x < 960; x += 2) {
            const std::array<int, 3> rgb = LogicalPixel(picture, x, y);
            if (rgb[2] - rgb[0] >= 20)
                ++count;
        }
    return count;
}

// One step onto the needle: it goes off with its line; Page Up then shows that line in the
// battle log view.
TEST(CavesTrap, TheHeroStepsOntoAPoisonNeedleAndItGoesOff)
{
    game_home_t home;
    game_t game(home,
                {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}, {"ROTHMEL_TEST_CAVES_ROUTE", "trap"}},
                "caves-trap");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << BattleLogLines(home);
    const std::vector<std::string> lines = home.log_lines();
    const std::optional<std::vector<int>> placed = LastRouteNumbers(lines, kRoutePlacedAt);
    const std::optional<std::vector<int>> trap = LastRouteNumbers(lines, kTrapLaid);
    ASSERT_TRUE(placed && trap) << BattleLogLines(home);
    const route_cell_t hero{(*placed)[0], (*placed)[1]};
    const route_cell_t needle{(*trap)[0], (*trap)[1]};

    ASSERT_TRUE(StepTo(home, window, hero, needle)) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BattleLogLineWith(home, "Poison Needle", "is here."); })) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "battle: a trap goes off: 0x000003f8") > 0; }))
        << BattleLogLines(home);
    // Page Up opens the battle log over the floor, with the needle's line; Escape closes it.
    std::size_t panel = 0;
    EXPECT_LT(LogPanelPixels(WindowPicture(window)), 8000u) << "no log view before Page Up";
    // Pressed again while the needle's turn may still play.
    bool shown = false;
    for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
        ASSERT_TRUE(PressKeysSlowly(window, {"Prior"}));
        shown = WaitForPicture(window, 2s, [&](const rothmel::image::image_t& p) {
            panel = LogPanelPixels(p);
            return panel > 30000;
        });
    }
    ASSERT_TRUE(shown) << "log view pixels: " << panel;
    ASSERT_TRUE(PressKeysSlowly(window, {"Escape"}));
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        panel = LogPanelPixels(p);
        return panel < 8000;
    })) << "log view pixels once closed: " << panel;

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
}

// The attack preview's warm yellow outline where the camera keeps the cell in front of the hero
// (the middle tenth of the width, 0.48 to 0.58 of the height), and the facing ray's orange
// anywhere.
bool IsOutline(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    return r > 200 && g > 160 && g < 235 && b > 70 && b < 170 && r - b > 70;
}

std::size_t OutlinePixelsBeforeHero(const rothmel::image::image_t& p)
{
    const std::size_t width = p.info.width, height = p.info.height;
    std::size_t n = 0;
    for (std::size_t y = height * 48 / 100; y < height * 58 / 100; ++y)
        for (std::size_t x = width / 2 - width / 20; x < width / 2 + width / 20; ++x)
            n += IsOutline(p, y * width + x) ? 1 : 0;
    return n;
}

std::size_t RayPixels(const rothmel::image::image_t& p)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < p.data.size(); i += 4) {
        const int b = p.data[i], g = p.data[i + 1], r = p.data[i + 2];
        n += (r > 200 && g > 90 && g < 170 && b < 60) ? 1 : 0;
    }
    return n;
}

// Standing, the cells the hero's strike reaches are outlined in front of him; with Tab held the
// grid and the orange ray of his facing are drawn, and they go with the key.
TEST(CavesAimAids, TheStrikesReachIsOutlinedAndTabShowsTheFacingRayWhileHeld)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-aim");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << BattleLogLines(home);
    std::size_t outline = 0;
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        outline = OutlinePixelsBeforeHero(p);
        return outline > 40;
    })) << "outline pixels in front of the hero: " << outline;
    std::size_t ray = RayPixels(WindowPicture(window));
    EXPECT_LT(ray, 100u) << "no facing ray before Tab";
    ASSERT_TRUE(HoldKey(window, "Tab", true));
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        ray = RayPixels(p);
        return ray > 500;
    })) << "ray pixels with Tab held: " << ray;
    HoldKey(window, "Tab", false);
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        ray = RayPixels(p);
        return ray < 100;
    })) << "ray pixels once Tab is up: " << ray;

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

// The range preview's sky blue (0xFF60C0FF over the grey-brown floor): blue well over red, green
// between them.
bool IsSkyBlue(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    return b > 150 && b - r > 70 && g - r > 35 && b > g;
}

// Sky-blue pixels in the square of half side `around` about a point of the window.
std::size_t SkyBluePixelsNear(const rothmel::image::image_t& p, int x, int y, int around)
{
    const int width = static_cast<int>(p.info.width), height = static_cast<int>(p.info.height);
    std::size_t n = 0;
    for (int py = std::max(0, y - around); py < std::min(height, y + around); ++py)
        for (int px = std::max(0, x - around); px < std::min(width, x + around); ++px)
            n += IsSkyBlue(p, static_cast<std::size_t>(py) * p.info.width + static_cast<std::size_t>(px)) ? 1 : 0;
    return n;
}

// The pointer goes over the middle of the window, where the camera keeps the hero, until the
// driver takes the hovered cell for his; false when no point there is his.
bool PointAtHero(const game_home_t& home, const std::string& window, int width, int height)
{
    for (int y = height * 50 / 100; y <= height * 62 / 100; y += height / 60)
        for (const int x : {width / 2, width / 2 - width / 40, width / 2 + width / 40}) {
            const std::size_t before = CountLogged(home, "battle: the range preview outlines the player");
            if (!MovePointer(window, x, y))
                return false;
            if (WaitUntil(1s, [&] { return CountLogged(home, "battle: the range preview outlines the player") > before; }))
                return true;
        }
    return false;
}

// With the pointer on the hero his cell is outlined in sky blue on the floor, which it was not
// while the pointer lay aside.
TEST(CavesAimAids, PointingAtTheHeroOutlinesHisCellInSkyBlue)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-hover");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << BattleLogLines(home);
    // The pointer may start over the hero: aside, the preview goes.
    MovePointer(window, 5, 5);
    const rothmel::image::image_t first = WindowPicture(window);
    ASSERT_GT(first.info.width, 0u);
    const int width = static_cast<int>(first.info.width), height = static_cast<int>(first.info.height);
    // Where the camera keeps the hero, his cell and its edges.
    const int around = height / 10;
    std::size_t before = 0;
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        before = SkyBluePixelsNear(p, width / 2, height / 2, around);
        return before < 40;
    })) << "sky-blue pixels about the hero with the pointer aside: " << before;

    ASSERT_TRUE(PointAtHero(home, window, width, height)) << BattleLogLines(home);
    std::size_t blue = 0;
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        blue = SkyBluePixelsNear(p, width / 2, height / 2, around);
        return blue > before + 40;
    })) << "sky-blue pixels about the hovered hero: " << blue << ", before: " << before;

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

// Pale grey pixels (the hovered cell's white outline, blended over the dark floor) in the square
// of half side `around` about a point.
std::size_t PaleGreyPixelsNear(const rothmel::image::image_t& p, int x, int y, int around)
{
    const int width = static_cast<int>(p.info.width), height = static_cast<int>(p.info.height);
    std::size_t n = 0;
    for (int py = std::max(0, y - around); py < std::min(height, y + around); ++py)
        for (int px = std::max(0, x - around); px < std::min(width, x + around); ++px) {
            const std::size_t at = (static_cast<std::size_t>(py) * p.info.width + static_cast<std::size_t>(px)) * 4;
            const int b = p.data[at], g = p.data[at + 1], r = p.data[at + 2];
            n += (std::min({r, g, b}) > 110 && std::max({r, g, b}) - std::min({r, g, b}) < 40) ? 1 : 0;
        }
    return n;
}

// The pointer moved over the floor turns the hero toward the cell under it, without a turn
// passing, and that cell is outlined in white; at rest, the pointer turns him no more.
TEST(CavesAimAids, MovingThePointerTurnsTheHeroTowardTheHoveredCellAndOutlinesIt)
{
    constexpr const char* kTurned = "battle: the pointer turns the player to ";
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-pointer");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << BattleLogLines(home);
    ASSERT_TRUE(MovePointer(window, 5, 5));
    const rothmel::image::image_t first = WindowPicture(window);
    ASSERT_GT(first.info.width, 0u);
    const int width = static_cast<int>(first.info.width), height = static_cast<int>(first.info.height);
    // Beside the hero, where the camera keeps him, then beyond him the other way, then ahead.
    const int row = height * 55 / 100;
    const int west_x = width / 2 - width / 4, east_x = width / 2 + width / 4;
    const int around = height / 12;
    const std::size_t white_aside = PaleGreyPixelsNear(WindowPicture(window), west_x, row, around);
    ASSERT_TRUE(MovePointer(window, east_x, row));
    WaitUntil(2s, [&] { return CountLogged(home, (std::string(kTurned) + "2").c_str()) > 0; });
    const std::size_t turns_before = CountLogged(home, "battle: the player steps to");
    struct aim_t {
        int x, y;
        const char* way;
    };
    for (const aim_t aim : {aim_t{west_x, row, "6"}, aim_t{width / 2, height * 30 / 100, "0"}, aim_t{east_x, row, "2"}}) {
        const std::string line = std::string(kTurned) + aim.way;
        const std::size_t before = CountLogged(home, line.c_str());
        ASSERT_TRUE(MovePointer(window, aim.x, aim.y));
        EXPECT_TRUE(WaitUntil(5s, [&] { return CountLogged(home, line.c_str()) > before; }))
            << "toward " << aim.way << "\n" << BattleLogLines(home);
    }
    ASSERT_TRUE(MovePointer(window, west_x, row));
    std::size_t white = 0;
    EXPECT_TRUE(WaitForPicture(window, 20s, [&](const rothmel::image::image_t& p) {
        white = PaleGreyPixelsNear(p, west_x, row, around);
        return white > white_aside + 60;
    })) << "pale grey pixels about the hovered cell: " << white << ", with the pointer aside: " << white_aside;
    // At rest the pointer turns him no more.
    std::this_thread::sleep_for(500ms);
    const std::size_t resting = CountLogged(home, kTurned);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(resting, CountLogged(home, kTurned)) << BattleLogLines(home);
    EXPECT_EQ(turns_before, CountLogged(home, "battle: the player steps to")) << "turning takes no step";

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

// A click on the floor ahead made while the hero's step plays is kept: once control comes back
// he turns toward the clicked cell and strikes. A click that lands after control came back steps
// toward it instead, so the walk back and forth tries again.
TEST(CavesAimAids, AClickWhileTheStepPlaysMakesTheHeroStrikeOnceControlComesBack)
{
    constexpr const char* kStep = "battle: the player steps to";
    constexpr const char* kStrike = "battle: a kept click turns the player to";
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves-click");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << game.output() << BattleLogLines(home);
    const rothmel::image::image_t first = WindowPicture(window);
    ASSERT_GT(first.info.width, 0u);
    const int width = static_cast<int>(first.info.width), height = static_cast<int>(first.info.height);
    ASSERT_TRUE(MovePointer(window, width / 2, height * 40 / 100));
    bool struck = false;
    for (int attempt = 0; attempt < 6 && !struck; ++attempt) {
        for (const char* key : {"Left", "Up", "Right", "Down"}) {
            const std::size_t steps = CountLogged(home, kStep);
            HoldKey(window, key, true);
            const bool stepped = WaitUntil(2s, [&] { return CountLogged(home, kStep) > steps; }, 10ms);
            HoldKey(window, key, false);
            if (!stepped)
                continue;
            const std::size_t strikes = CountLogged(home, kStrike);
            // Held a moment, so that a frame sees it down.
            HoldPointerButton(window, 1, true);
            std::this_thread::sleep_for(40ms);
            HoldPointerButton(window, 1, false);
            struck = WaitUntil(2s, [&] { return CountLogged(home, kStrike) > strikes; });
            if (struck)
                break;
        }
    }
    EXPECT_TRUE(struck) << BattleLogLines(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
}

}  // namespace
