// The duel on the test stage: with ROTHMEL_TEST_STAGE=battle-view:duel the hero of the units'
// battle view faces the walker of the stage's duel list, with the boss behind it and two minions
// aside, and plays it with real key presses, each a whole step of the battle. Enter's blow lowers
// the walker's HP gauge and the walker counters with its strike (the hero's HP drops, and the
// cockpit's HP number with it); the costly
// blow on 1 takes its MP and all the TP; the walker dies of the blows with its line and leaves the
// picture; the hero steps into its cell and fells the boss with one blow, and the boss's minions
// collapse with it and leave the picture. Nothing is logged as an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr auto kTurnLimit = 60s;
constexpr const char* kPlayedLine = "TestStage: units orders played";
constexpr const char* kPlayerLine = "TestStage: units player at cell";
constexpr unsigned kWalkerRecord = 0x01000120;
constexpr unsigned kBossRecord = 0x01000121;
constexpr unsigned kMinionRecord = 0x01000122;
// What the duel list gives the hero and what the costly blow takes.
constexpr int kStartMp = 20;
constexpr int kCostlyMp = 4;
// The walker has 55 HP; the hero's blows fell it within this many.
constexpr double kWalkerHp = 55.0;
constexpr int kMostBlows = 8;
// Half the side of the square around a unit's place in the window that a check looks at.
constexpr int kAround = 60;
// Three walker figures gone from the field: each covers some thousands of pixels.
constexpr std::size_t kUnitsGonePixels = 4000;
// A new HP number in the cockpit's corner panel changes at least this many pixels.
constexpr std::size_t kHpNumberPixels = 30;

struct duel_units_t {
    unsigned walker = 0;
    unsigned boss = 0;
    std::vector<unsigned> minions;
};

// The units the stage placed, by their records.
duel_units_t DuelUnits(const game_home_t& home)
{
    duel_units_t units;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: duel unit ");
        unsigned serial = 0, record = 0;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "TestStage: duel unit %u of record 0x%x", &serial, &record) != 2)
            continue;
        if (record == kWalkerRecord)
            units.walker = serial;
        else if (record == kBossRecord)
            units.boss = serial;
        else if (record == kMinionRecord)
            units.minions.push_back(serial);
    }
    return units;
}

struct vitals_t {
    double hp = 0.0;
    int mp = -1;
    int tp = -1;
};

// The unit's latest "TestStage: units unit N has HP h[ MP m TP t]".
std::optional<vitals_t> Vitals(const game_home_t& home, unsigned unit)
{
    std::optional<vitals_t> found;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned serial = 0;
        vitals_t vitals;
        const int read = at == std::string::npos ? 0
                                                 : std::sscanf(line.c_str() + at, "TestStage: units unit %u has HP %lf MP %d TP %d",
                                                               &serial, &vitals.hp, &vitals.mp, &vitals.tp);
        if (read >= 2 && serial == unit)
            found = vitals;
    }
    return found;
}

// The hero: the unit whose vitals tell its MP.
std::optional<unsigned> Hero(const game_home_t& home)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned serial = 0;
        double hp = 0.0;
        int mp = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units unit %u has HP %lf MP %d", &serial, &hp, &mp) == 3)
            return serial;
    }
    return std::nullopt;
}

bool Logged(const game_home_t& home, const std::string& text)
{
    const std::vector<std::string> lines = home.log_lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool LeftTheBattle(const game_home_t& home, unsigned unit)
{
    return Logged(home, "TestStage: units unit " + std::to_string(unit) + " leaves the battle");
}

bool LeftThePicture(const game_home_t& home, unsigned unit)
{
    return Logged(home, "TestStage: units unit " + std::to_string(unit) + " leaves the picture");
}

struct screen_point_t {
    int x = 0;
    int y = 0;
};

// Where the unit's actor appeared in the window.
std::optional<screen_point_t> Seen(const game_home_t& home, unsigned unit)
{
    std::optional<screen_point_t> found;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned serial = 0;
        int room = 0;
        screen_point_t point;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units unit %u in room %d appears at screen %d,%d", &serial, &room,
                        &point.x, &point.y) == 4 &&
            serial == unit)
            found = point;
    }
    return found;
}

std::size_t DifferingAround(const rothmel::image::image_t& a, const rothmel::image::image_t& b, screen_point_t at)
{
    const auto clamp = [](int v, std::uint32_t size) {
        return static_cast<std::uint32_t>(std::max(0, std::min(v, static_cast<int>(size))));
    };
    return DifferingPixelsIn(a, b, clamp(at.x - kAround, a.info.width), clamp(at.y - kAround, a.info.height),
                             clamp(at.x + kAround, a.info.width), clamp(at.y + kAround, a.info.height));
}

// Presses the key and waits until the stage logged the line once more and played what it made.
bool PressAndPlay(const game_home_t& home, const std::string& window, const std::string& key, const char* line)
{
    const std::size_t lines = CountLogged(home, line);
    const std::size_t played = CountLogged(home, kPlayedLine);
    return SendKeys(window, key) && WaitUntil(kTurnLimit, [&] {
               return CountLogged(home, line) > lines && CountLogged(home, kPlayedLine) > played;
           });
}

TEST(DuelStage, WalkersCounterCostsAndDeathsShowAndTheBossFallCollapsesItsMinions)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:duel"}}, "duel");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:duel", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, kPlayedLine) > 0; })) << home.log_bytes();
    const duel_units_t units = DuelUnits(home);
    ASSERT_TRUE(units.walker != 0 && units.boss != 0 && units.minions.size() == 2) << home.log_bytes();
    const std::optional<unsigned> hero = Hero(home);
    ASSERT_TRUE(hero) << home.log_bytes();
    // The actors are placed in the window once the camera has drawn them.
    ASSERT_TRUE(WaitUntil(kTurnLimit, [&] { return Seen(home, units.walker).has_value(); })) << home.log_bytes();
    const std::optional<screen_point_t> walker_at = Seen(home, units.walker);
    const vitals_t start = *Vitals(home, *hero);
    EXPECT_EQ(kStartMp, start.mp);
    EXPECT_GT(start.tp, 0);

    // The hero's blows: the walker's HP gauge drops, and the walker counters with its strike on
    // the hero, whose HP drops; the costly blow takes its MP and all the TP.
    const rothmel::image::image_t before = WindowPicture(window);
    ASSERT_TRUE(PressAndPlay(home, window, "Return", "TestStage: units player attacks")) << home.log_bytes();
    EXPECT_LT(Vitals(home, units.walker)->hp, kWalkerHp);
    const rothmel::image::image_t struck = WindowPicture(window);
    EXPECT_GT(DifferingAround(before, struck, *walker_at), 100u) << "the walker's HP gauge did not change";
    const rothmel::image::image_t charged_before = WindowPicture(window);
    ASSERT_TRUE(PressAndPlay(home, window, "1", "TestStage: units player uses skill")) << home.log_bytes();
    EXPECT_EQ(kStartMp - kCostlyMp, Vitals(home, *hero)->mp) << home.log_bytes();
    const rothmel::image::image_t charged = WindowPicture(window);
    EXPECT_GT(DifferingPixelsIn(charged_before, charged, 0, 0, charged.info.width, charged.info.height / 10), 50u)
        << "the cockpit's gauges did not show the costs";
    EXPECT_EQ(0, Vitals(home, *hero)->tp);
    EXPECT_TRUE(Logged(home, "TestStage: units use 0x03000070 by unit " + std::to_string(units.walker)))
        << "the walker did not counter\n"
        << home.log_bytes();
    EXPECT_LT(Vitals(home, *hero)->hp, start.hp);
    // The counter's blow shows in the cockpit's HP number, in its corner panel.
    EXPECT_GT(DifferingPixelsIn(before, charged, 0, 0, charged.info.width / 5, charged.info.height / 10), kHpNumberPixels)
        << "the cockpit's HP number did not follow the counter";

    // Blows until the walker dies; its actor leaves the picture and the party is paid.
    for (int blow = 0; blow < kMostBlows && !LeftTheBattle(home, units.walker); ++blow)
        ASSERT_TRUE(PressAndPlay(home, window, "Return", "TestStage: units player attacks")) << home.log_bytes();
    ASSERT_TRUE(LeftTheBattle(home, units.walker)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kTurnLimit, [&] { return LeftThePicture(home, units.walker); })) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "experience.")) << home.log_bytes();

    // Into the walker's cell, then one blow fells the boss; its minions collapse with it, and the
    // field around the hero is empty.
    ASSERT_TRUE(PressAndPlay(home, window, "Right", kPlayerLine)) << home.log_bytes();
    const rothmel::image::image_t standing = WindowPicture(window);
    ASSERT_TRUE(PressAndPlay(home, window, "Return", "TestStage: units player attacks")) << home.log_bytes();
    ASSERT_TRUE(LeftTheBattle(home, units.boss)) << home.log_bytes();
    for (const unsigned minion : units.minions) {
        EXPECT_TRUE(LeftTheBattle(home, minion)) << minion << home.log_bytes();
        EXPECT_TRUE(WaitUntil(kTurnLimit, [&] { return LeftThePicture(home, minion); })) << minion << home.log_bytes();
    }
    const rothmel::image::image_t collapsed = WindowPicture(window);
    const std::uint32_t width = collapsed.info.width;
    const std::uint32_t height = collapsed.info.height;
    EXPECT_GT(DifferingPixelsIn(standing, collapsed, width / 4, height / 4, width * 3 / 4, height * 3 / 5), kUnitsGonePixels)
        << "the boss and its minions are still in the picture";

    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
