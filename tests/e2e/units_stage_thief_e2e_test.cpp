// The thief of the units stage: with ROTHMEL_TEST_STAGE=battle-view:units the party sets out with
// two herbs in its bag, and a thief stands in the player's room, where the walk into the next
// room starts. The player waits; the thief comes, steals a herb from the bag (the battle log names
// it, the bag holds one piece less) and then runs: over the turns the player waits on, its logged
// cell gets farther from the player's and its figure leaves the place it stole from. Nothing is
// logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/units_stage_run.h"

namespace {

using namespace e2e;

constexpr unsigned kUnitsThiefRecord = 0x010001a0;
constexpr const char* kHerbStolenLine = "Healing Herb[] was stolen!";
// Turns the player waits for the thief to come and steal, and then to watch it run.
constexpr int kThiefWaits = 12;
constexpr int kThiefRunTurns = 4;
// Half the side of the square around the thief's place in the window, and the pixels its figure
// changes there when it goes.
constexpr int kUnitsThiefAround = 60;
constexpr std::size_t kUnitsThiefFigurePixels = 300;

// The thief whose latest logged place is nearest the player.
std::optional<unit_place_t> NearestThief(const game_home_t& home, const logged_cell_t& player)
{
    std::vector<unit_place_t> latest;
    for (const unit_place_t& place : UnitPlaces(home)) {
        if (place.record != kUnitsThiefRecord)
            continue;
        const auto known = std::find_if(latest.begin(), latest.end(), [&](const unit_place_t& p) { return p.unit == place.unit; });
        if (known != latest.end())
            *known = place;
        else
            latest.push_back(place);
    }
    std::optional<unit_place_t> nearest;
    for (const unit_place_t& place : latest)
        if (!nearest || CellsApart({place.cell_x, place.cell_z}, player) < CellsApart({nearest->cell_x, nearest->cell_z}, player))
            nearest = place;
    return nearest;
}

// The unit's latest logged place.
std::optional<unit_place_t> ThiefLatestPlace(const game_home_t& home, unsigned unit)
{
    std::optional<unit_place_t> found;
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.unit == unit)
            found = place;
    return found;
}

int ThiefApartFromPlayer(const unit_place_t& place, const logged_cell_t& player)
{
    return CellsApart({place.cell_x, place.cell_z}, player);
}

TEST(UnitsStageThief, TheThiefStealsAHerbFromTheBagAndRunsFromThePlayer)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:units"}}, "units");
    const std::string window = WaitForUnitsStage(home, game);
    ASSERT_FALSE(window.empty());
    EXPECT_GT(CountLogged(home, "TestStage: units the bag holds 2 pieces"), 0u) << home.log_bytes();

    // The thief of the player's room comes to the waiting player and robs it.
    std::optional<unit_place_t> met;
    ASSERT_TRUE(WaitUntil(kUnitsStepLimit, [&] { return (met = NearestThief(home, *PlayerCell(home))).has_value(); }))
        << "no thief in the log\n" << home.log_bytes();
    const unsigned thief = met->unit;
    for (int wait = 0; wait < kThiefWaits && !BattleLogHas(home, kHerbStolenLine); ++wait)
        ASSERT_TRUE(PressAndPlay(home, window, "space", kUnitsPlayerLine)) << home.log_bytes();
    ASSERT_TRUE(BattleLogHas(home, kHerbStolenLine)) << "the thief stole nothing\n" << home.log_bytes();
    EXPECT_GT(CountLogged(home, "TestStage: units the bag holds 1 pieces"), 0u) << home.log_bytes();
    const logged_cell_t player = *PlayerCell(home);
    const unit_place_t robbed_from = *ThiefLatestPlace(home, thief);
    const rothmel::image::image_t robbed = WindowPicture(window);

    // It runs: each turn the player waits it stands no nearer, and in the end farther.
    int apart = ThiefApartFromPlayer(robbed_from, player);
    for (int turn = 0; turn < kThiefRunTurns; ++turn) {
        ASSERT_TRUE(PressAndPlay(home, window, "space", kUnitsPlayerLine)) << home.log_bytes();
        const int now = ThiefApartFromPlayer(*ThiefLatestPlace(home, thief), *PlayerCell(home));
        EXPECT_GE(now, apart) << "turn " << turn << "\n" << home.log_bytes();
        apart = now;
    }
    EXPECT_GT(apart, ThiefApartFromPlayer(robbed_from, player)) << home.log_bytes();
    const rothmel::image::image_t ran = WindowPicture(window);
    EXPECT_GT(DifferingNear(robbed, ran, robbed_from.screen_x, robbed_from.screen_y, kUnitsThiefAround), kUnitsThiefFigurePixels)
        << "the thief's figure is still where it stole, " << robbed_from.screen_x << "," << robbed_from.screen_y;

    for (const std::string& line : home.log_lines())
        EXPECT_EQ(line.find("): error:"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
