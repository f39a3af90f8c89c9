// The thief on the skills stage: with ROTHMEL_TEST_STAGE=battle-view:skills the thief steals one
// of the bag's potions from the hero, then takes turns of its own, its AI deciding. Its loot would
// hold it back from fighting, but while a living boss stands every enemy fights, loot or not, and
// the view's boss stands: the thief comes back at the hero, each turn no farther from him, and its
// figure leaves the place it stole from. Nothing is logged as an error or a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr unsigned kStageTheft = 0x030000d0;
constexpr std::size_t kThiefOwnTurns = 3;
constexpr auto kThiefTheftLimit = 180s;
// Half the side of the square around the thief's place in the window, and the pixels its figure
// changes there when it comes or goes.
constexpr int kThiefAround = 60;
constexpr std::size_t kThiefFigurePixels = 300;

// The first "TestStage: skills use 0x... by unit N on unit M" of the theft: the thief.
std::optional<unsigned> StageThief(const game_home_t& home)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: skills use ");
        unsigned skill = 0, user = 0;
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "TestStage: skills use 0x%x by unit %u", &skill, &user) == 2 &&
            skill == kStageTheft)
            return user;
    }
    return std::nullopt;
}

struct thief_turn_t {
    int from_x = 0, from_z = 0, to_x = 0, to_z = 0;
    int distance_before = 0, distance_after = 0;
    int keeps_away = 0;
};

// The unit's "TestStage: skills unit N takes a turn of its own from X,Z to X,Z, A -> B cells from
// the hero, keeps away T turns more" lines, in order.
std::vector<thief_turn_t> ThiefTurns(const game_home_t& home, unsigned unit)
{
    std::vector<thief_turn_t> turns;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: skills unit ");
        unsigned serial = 0;
        thief_turn_t turn;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at,
                        "TestStage: skills unit %u takes a turn of its own from %d,%d to %d,%d, %d -> %d cells from the "
                        "hero, keeps away %d turns more",
                        &serial, &turn.from_x, &turn.from_z, &turn.to_x, &turn.to_z, &turn.distance_before,
                        &turn.distance_after, &turn.keeps_away) == 8 &&
            serial == unit)
            turns.push_back(turn);
    }
    return turns;
}

// The unit's latest place in the window as the units' view logged it, standing on the cell.
std::optional<unit_place_t> ThiefPlaceAt(const game_home_t& home, unsigned unit, int x, int z)
{
    std::optional<unit_place_t> found;
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.unit == unit && place.cell_x == x && place.cell_z == z)
            found = place;
    return found;
}

bool SkillsLogSays(const game_home_t& home, const std::string& text)
{
    for (const std::string& line : home.log_lines())
        if (line.find("TestStage: skills log: ") != std::string::npos && line.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(SkillsStageThief, TheThiefStealsAPotionFromTheBagAndFightsOnWhileTheBossStands)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:skills"}}, "skills");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:skills", kStartLimit)) << home.log_bytes();

    // The theft: a potion leaves the bag for the thief's hands.
    ASSERT_TRUE(WaitUntil(kThiefTheftLimit, [&] { return StageThief(home).has_value(); })) << home.log_bytes();
    const unsigned thief = *StageThief(home);
    const rothmel::image::image_t stolen = WindowPicture(window);
    EXPECT_TRUE(WaitUntil(10s, [&] { return SkillsLogSays(home, "Fragile Potion[] was stolen!"); })) << home.log_bytes();
    EXPECT_GT(CountLogged(home, "TestStage: skills the bag holds 2 pieces"), 0u) << home.log_bytes();

    // Its own turns: every one leaves it no farther from the hero, and it ends nearer than it stole.
    ASSERT_TRUE(WaitUntil(60s, [&] { return ThiefTurns(home, thief).size() >= kThiefOwnTurns; })) << home.log_bytes();
    const std::vector<thief_turn_t> turns = ThiefTurns(home, thief);
    const thief_turn_t& first = turns.front();
    const thief_turn_t& last = turns[kThiefOwnTurns - 1];
    for (std::size_t i = 0; i < kThiefOwnTurns; ++i) {
        SCOPED_TRACE("turn " + std::to_string(i));
        EXPECT_LE(turns[i].distance_after, turns[i].distance_before);
        if (i > 0) {
            EXPECT_EQ(turns[i].from_x, turns[i - 1].to_x);
            EXPECT_EQ(turns[i].from_z, turns[i - 1].to_z);
        }
    }
    EXPECT_LT(last.distance_after, first.distance_before) << home.log_bytes();

    // The picture: its figure left the cell it stole from and stands where its turns ended.
    std::optional<unit_place_t> start;
    std::optional<unit_place_t> end;
    ASSERT_TRUE(WaitUntil(30s, [&] {
        start = ThiefPlaceAt(home, thief, first.from_x, first.from_z);
        end = ThiefPlaceAt(home, thief, last.to_x, last.to_z);
        return start && end;
    })) << home.log_bytes();
    const rothmel::image::image_t ran = WindowPicture(window);
    EXPECT_GT(DifferingNear(stolen, ran, start->screen_x, start->screen_y, kThiefAround), kThiefFigurePixels)
        << "the figure is still where it stole, " << start->screen_x << "," << start->screen_y;
    EXPECT_GT(DifferingNear(stolen, ran, end->screen_x, end->screen_y, kThiefAround), kThiefFigurePixels)
        << "no figure where its turns ended, " << end->screen_x << "," << end->screen_y;

    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end_of_run = game.wait(kEndLimit);
    EXPECT_TRUE(end_of_run.exited) << game.output();
}

}  // namespace
