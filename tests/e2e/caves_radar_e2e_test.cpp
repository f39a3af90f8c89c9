// The battle radar of the Lantern Caves read back from the window (ROTHMEL_TEST_STAGE=caves:1):
// from the hero's first step the corner map shows the floor around him, the cell he walked drawn
// blue with his disc on it, and the items lying on the floor. The log tells the test where they are.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "e2e/caves_radar_reader.h"
#include "e2e/caves_route_walk.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The corner map ends at the window's right and bottom edges, one lattice cell a floor cell.
radar_cell_t OnTheRadar(const std::vector<int>& floor_size, route_cell_t cell, const radar_view_t& view)
{
    return {view.columns - floor_size[0] + cell.x, view.rows - floor_size[1] + cell.z};
}

std::string Shown(std::optional<radar_cell_t> cell)
{
    return cell ? std::to_string(cell->column) + "," + std::to_string(cell->row) : std::string("nowhere");
}

bool HasMarkOn(const std::vector<radar_mark_t>& marks, radar_cell_t cell)
{
    for (const radar_mark_t& mark : marks)
        if (mark.cell == cell) return true;
    return false;
}

TEST(CavesRadar, TheHeroAndTheItemsShowOnTheRadarAndHisStepsAreDrawn)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:1"}}, "caves:1 radar");
    const std::string window = WaitForBattleControl(home, "caves:1");
    ASSERT_FALSE(window.empty()) << home.log_bytes();
    const std::vector<std::string> lines = home.log_lines();
    const std::optional<std::vector<int>> size = LastRouteNumbers(lines, std::regex("battle: floor 1 entered: ([0-9]+)x([0-9]+) cells"));
    const std::optional<route_cell_t> hero = HeroPlacedAt(home);
    ASSERT_TRUE(size && hero) << BattleLogLines(home);
    // The stage's floor lays an item in the hero's room, the first the floor logs.
    std::optional<std::vector<int>> item;
    for (const std::string& line : lines)
        if (!item) item = LastRouteNumbers({line}, std::regex("battle: item 0x[0-9a-f]+ at cell ([0-9]+),([0-9]+)"));
    ASSERT_TRUE(item) << BattleLogLines(home);

    // Before any step the map already shows the room the hero stands in: the floor's set-up
    // observes his cell as after a move.
    radar_view_t start = ReadRadarWithHero(window, 10s);
    EXPECT_TRUE(WaitUntil(10s, [&] {
        start = ReadRadarWithHero(window);
        return start.is_floor(OnTheRadar(*size, *hero, start));
    })) << "the start room shows on the radar before the first step";

    // His steps are drawn: his cell as walked, his disc on it. Which way is free the floor
    // decides; the test walks the first that takes him.
    std::optional<route_cell_t> stepped;
    for (const char* key : {"Down", "Up", "Left", "Right"}) {
        const std::size_t before = CountLogged(home, "battle: the player steps to cell");
        PressKeysSlowly(window, {key});
        if (WaitUntil(10s, [&] { return CountLogged(home, "battle: the player steps to cell") > before; })) {
            const std::optional<std::vector<int>> to =
                LastRouteNumbers(home.log_lines(), std::regex("battle: the player steps to cell ([0-9]+),([0-9]+)"));
            ASSERT_TRUE(to);
            stepped = route_cell_t{(*to)[0], (*to)[1]};
            break;
        }
    }
    ASSERT_TRUE(stepped) << BattleLogLines(home);
    radar_view_t after = ReadRadarWithHero(window, 10s);
    ASSERT_TRUE(after.hero) << "the hero's disc shows on the radar";
    EXPECT_TRUE(WaitUntil(10s, [&] {
        after = ReadRadarWithHero(window);
        return after.hero == OnTheRadar(*size, *stepped, after);
    })) << "his disc is drawn on " << Shown(after.hero) << ", his cell on " << Shown(OnTheRadar(*size, *stepped, after));
    EXPECT_TRUE(after.is_floor(OnTheRadar(*size, *hero, after))) << "the cell he left is known floor";
    // Back to where he stood (changing places with the companion, who followed him): the cell
    // he stepped onto shows blue, walked, and his disc is back.
    const std::size_t before = CountLogged(home, "battle: the player steps to cell");
    const std::string back = RouteKey(*stepped, *hero);
    ASSERT_TRUE(RepeatUntilLogged(home, "battle: the player steps to cell", [&] { PressKeysSlowly(window, {back}); }))
        << BattleLogLines(home);
    ASSERT_GT(CountLogged(home, "battle: the player steps to cell"), before);
    EXPECT_TRUE(WaitUntil(10s, [&] {
        after = ReadRadarWithHero(window);
        return after.hero == OnTheRadar(*size, *hero, after) && after.is_walked(OnTheRadar(*size, *stepped, after));
    })) << "his disc is drawn on " << Shown(after.hero) << ", the walked cell blue: "
        << after.is_walked(OnTheRadar(*size, *stepped, after))
        << (SaveWindowPng(window, home.root() / "radar.png") ? "" : " (no picture)");
    EXPECT_TRUE(HasMarkOn(after.items, OnTheRadar(*size, {(*item)[0], (*item)[1]}, after)))
        << "an item of the floor shows where it lies: " << Shown(OnTheRadar(*size, {(*item)[0], (*item)[1]}, after)) << ", items drawn on "
        << [&] {
               std::string cells;
               for (const radar_mark_t& mark : after.items) cells += Shown(mark.cell) + " ";
               return cells;
           }();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
}

}  // namespace
