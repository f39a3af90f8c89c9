// The thief of the units stage: with ROTHMEL_TEST_STAGE=battle-view:units the party sets out with
// two herbs in its bag, and a thief stands in the player's room, where the walk into the next
// room starts. The player waits; the thief comes, steals a herb from the bag (the battle log names
// it, the bag holds one piece less). A robbed thief runs with its loot only while no boss stands:
// the view's boss stands in the far room, so every enemy fights, and over the turns the player
// waits on the thief keeps beside him. Nothing is logged as an error.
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
// Turns the player waits for the thief to come and steal, and then to watch it stay.
constexpr int kThiefWaits = 12;
constexpr int kThiefRunTurns = 4;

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

TEST(UnitsStageThief, TheThiefStealsAHerbFromTheBagAndFightsOnWhileTheBossStands)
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
    const int beside = ThiefApartFromPlayer(robbed_from, player);
    EXPECT_EQ(beside, 1) << "the thief stole from beside the player";

    // While the boss stands it does not run with the herb: each turn the player waits, it is as
    // near as when it stole.
    for (int turn = 0; turn < kThiefRunTurns; ++turn) {
        ASSERT_TRUE(PressAndPlay(home, window, "space", kUnitsPlayerLine)) << home.log_bytes();
        EXPECT_EQ(ThiefApartFromPlayer(*ThiefLatestPlace(home, thief), *PlayerCell(home)), beside)
            << "turn " << turn << "\n" << home.log_bytes();
    }
    for (const std::string& line : home.log_lines())
        EXPECT_EQ(line.find("): error:"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
