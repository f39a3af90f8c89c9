// The duel on the test stage: with ROTHMEL_TEST_STAGE=battle-view:duel the hero of the units'
// battle view faces the walker of the stage's duel list, with the boss behind it held to its place
// and two minions aside, and plays it with real key presses, each a whole step of the battle in
// which the enemies act. Enter's blow lowers the walker's HP gauge; the costly blow on 1 takes its
// MP and all the TP; the twin slash on 2 lowers the walker's HP; the potion thrown on T is logged as
// the hero's use, leaves the walker's HP as it was and comes down at the walker's feet; the walker counters a blow with its strike
// (the hero's HP drops, and the cockpit's HP number with it; a counter that misses is pressed past);
// the heal on 3 gives the hurt hero the HP its line tells, shown in the cockpit; the minions come next to the
// hero within ten steps, seen there in the picture (they never bite: a bitten hero turns to its
// biter, and the hero's blows are meant for the walker); the walker dies of the blows with its line
// and leaves the picture; the hero steps into its cell and fells the boss with one blow, and the
// boss's minions collapse with it and leave the picture. Nothing is logged as an error or a
// warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
constexpr unsigned kHeal = 0x03000073;
constexpr unsigned kPotionThrow = 0x03000050;
constexpr const char* kSkillLine = "TestStage: units player uses skill";
// What the duel list gives the hero and what the costly blow takes.
constexpr int kStartMp = 20;
constexpr int kCostlyMp = 4;
// The walker has 55 HP; the hero's blows fell it within this many.
constexpr double kWalkerHp = 55.0;
constexpr int kMostBlows = 8;
// The minions stand next to the hero within this many key presses.
constexpr std::size_t kMostStepsToCome = 10;
// A figure standing where the floor showed changes at least this many pixels around its place.
constexpr std::size_t kFigurePixels = 300;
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

struct logged_cell_t {
    int x = 0;
    int z = 0;
    screen_point_t screen;
};

// The unit's latest place.
std::optional<logged_cell_t> CellOf(const game_home_t& home, unsigned unit)
{
    std::optional<logged_cell_t> found;
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.unit == unit)
            found = logged_cell_t{place.cell_x, place.cell_z, {place.screen_x, place.screen_y}};
    return found;
}

bool NextTo(const logged_cell_t& a, const logged_cell_t& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z)) == 1;
}

// A use the stage logged ("TestStage: units use 0x<skill> by unit N") with the battle log lines
// that came with it.
struct logged_use_t {
    unsigned skill = 0;
    unsigned user = 0;
    std::vector<std::string> lines;
};

// The uses logged from the log's line `from` on, in their order.
std::vector<logged_use_t> UsesSince(const game_home_t& home, std::size_t from)
{
    const std::vector<std::string> lines = home.log_lines();
    std::vector<logged_use_t> uses;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        logged_use_t use;
        if (const std::size_t at = line.find("TestStage: units use ");
            at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units use 0x%x by unit %u", &use.skill, &use.user) == 2)
            uses.push_back(use);
        else if (const std::size_t text = line.find("TestStage: units log: "); text != std::string::npos && !uses.empty())
            uses.back().lines.push_back(line.substr(text));
    }
    return uses;
}

// The HP a use's "... recovered N HP." line gives back; none without such a line.
std::optional<double> Recovered(const logged_use_t& use)
{
    for (const std::string& line : use.lines) {
        const std::size_t at = line.find("recovered ");
        double hp = 0.0;
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "recovered %lf HP", &hp) == 1)
            return hp;
    }
    return std::nullopt;
}

// The HP the uses' "<name> took N damage." lines cost the named unit.
double DamageTo(const std::vector<logged_use_t>& uses, const std::string& name)
{
    double total = 0.0;
    for (const logged_use_t& use : uses)
        for (const std::string& line : use.lines) {
            const std::size_t at = line.find(" took ");
            double hp = 0.0;
            if (at != std::string::npos && line.rfind(name, at) != std::string::npos &&
                std::sscanf(line.c_str() + at, " took %lf damage.", &hp) == 1)
                total += hp;
        }
    return total;
}

bool Hurts(const logged_use_t& use)
{
    return std::any_of(use.lines.begin(), use.lines.end(),
                       [](const std::string& line) { return line.find(" damage.") != std::string::npos; });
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

// Plays key presses and notes what each showed of the live enemies.
class duel_run_t {
public:
    duel_run_t(const game_home_t& home, const std::string& window, const duel_units_t& units, unsigned hero)
        : home_(home), window_(window), units_(units), hero_(hero), start_(WindowPicture(window))
    {
    }

    bool press(const std::string& key, const char* line)
    {
        const std::size_t from = home_.log_lines().size();
        if (!PressAndPlay(home_, window_, key, line))
            return false;
        ++presses_;
        note_counter(UsesSince(home_, from));
        note_minions_next_to_hero();
        return true;
    }

    const rothmel::image::image_t& start() const { return start_; }
    bool counter_landed() const { return counter_landed_; }
    // The press after which a minion first stood next to the hero.
    std::optional<std::size_t> minion_came() const { return minion_came_; }
    bool minion_seen_there() const { return minion_seen_there_; }

private:
    // A counter is the walker's strike that answers the hero's use at once, before the enemies'
    // own acts of the step (the walker seldom strikes unasked); it landed when it hurt.
    void note_counter(const std::vector<logged_use_t>& uses)
    {
        const auto hero_use = std::find_if(uses.begin(), uses.end(), [&](const logged_use_t& use) { return use.user == hero_; });
        if (hero_use == uses.end() || std::next(hero_use) == uses.end())
            return;
        const logged_use_t& answer = *std::next(hero_use);
        counter_landed_ = counter_landed_ || (answer.user == units_.walker && Hurts(answer));
    }

    void note_minions_next_to_hero()
    {
        const std::optional<logged_cell_t> hero = CellOf(home_, hero_);
        if (minion_came_ || !hero)
            return;
        for (const unsigned minion : units_.minions) {
            const std::optional<logged_cell_t> cell = CellOf(home_, minion);
            if (!cell || !NextTo(*cell, *hero))
                continue;
            minion_came_ = presses_;
            minion_seen_there_ = DifferingAround(start_, WindowPicture(window_), cell->screen) > kFigurePixels;
            return;
        }
    }

    const game_home_t& home_;
    const std::string window_;
    const duel_units_t units_;
    const unsigned hero_;
    const rothmel::image::image_t start_;
    std::size_t presses_ = 0;
    bool counter_landed_ = false;
    std::optional<std::size_t> minion_came_;
    bool minion_seen_there_ = false;
};

TEST(DuelStage, WalkersCounterCostsComingMinionsAndDeathsShowAndTheBossFallCollapsesItsMinions)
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
    ASSERT_TRUE(WaitUntil(kTurnLimit, [&] { return Seen(home, units.walker).has_value() && CellOf(home, *hero); }))
        << home.log_bytes();
    const std::optional<screen_point_t> walker_at = Seen(home, units.walker);
    const vitals_t start = *Vitals(home, *hero);
    EXPECT_EQ(kStartMp, start.mp);
    EXPECT_GT(start.tp, 0);
    duel_run_t run(home, window, units, *hero);
    const rothmel::image::image_t& before = run.start();

    // The hero's blow lowers the walker's HP gauge; the costly blow takes its MP and all the TP.
    ASSERT_TRUE(run.press("Return", "TestStage: units player attacks")) << home.log_bytes();
    EXPECT_LT(Vitals(home, units.walker)->hp, kWalkerHp);
    const rothmel::image::image_t struck = WindowPicture(window);
    EXPECT_GT(DifferingAround(before, struck, *walker_at), 100u) << "the walker's HP gauge did not change";
    const rothmel::image::image_t charged_before = WindowPicture(window);
    ASSERT_TRUE(run.press("1", kSkillLine)) << home.log_bytes();
    EXPECT_EQ(kStartMp - kCostlyMp, Vitals(home, *hero)->mp) << home.log_bytes();
    const rothmel::image::image_t charged = WindowPicture(window);
    EXPECT_GT(DifferingPixelsIn(charged_before, charged, 0, 0, charged.info.width, charged.info.height / 10), 50u)
        << "the cockpit's gauges did not show the costs";
    EXPECT_EQ(0, Vitals(home, *hero)->tp);

    // The twin slash on 2 lowers the walker's HP.
    const double walker_before_slash = Vitals(home, units.walker)->hp;
    ASSERT_TRUE(run.press("2", kSkillLine)) << home.log_bytes();
    EXPECT_LT(Vitals(home, units.walker)->hp, walker_before_slash) << home.log_bytes();

    // T throws the potion: the hero's use is logged, and it is no blow, so the walker keeps its HP;
    // the potion flies to the walker and comes down at its feet.
    const std::size_t before_throw = home.log_lines().size();
    const double walker_before_throw = Vitals(home, units.walker)->hp;
    ASSERT_TRUE(run.press("T", "TestStage: units player throws a potion")) << home.log_bytes();
    const std::vector<logged_use_t> throw_uses = UsesSince(home, before_throw);
    EXPECT_TRUE(std::any_of(throw_uses.begin(), throw_uses.end(),
                            [&](const logged_use_t& use) { return use.skill == kPotionThrow && use.user == *hero; }))
        << home.log_bytes();
    EXPECT_EQ(walker_before_throw, Vitals(home, units.walker)->hp) << home.log_bytes();
    const std::optional<logged_cell_t> walker_cell = CellOf(home, units.walker);
    ASSERT_TRUE(walker_cell) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "lies at cell " + std::to_string(walker_cell->x) + "," + std::to_string(walker_cell->z)))
        << "the thrown potion did not come down at the walker's feet\n"
        << home.log_bytes();

    // The walker counters a blow with its strike on the hero, whose HP drops; a counter that
    // misses shows no damage, so the hero strikes again.
    for (int blow = 0; blow < kMostBlows && !run.counter_landed() && !LeftTheBattle(home, units.walker); ++blow)
        ASSERT_TRUE(run.press("Return", "TestStage: units player attacks")) << home.log_bytes();
    EXPECT_TRUE(run.counter_landed()) << "the walker did not counter\n" << home.log_bytes();
    EXPECT_LT(Vitals(home, *hero)->hp, start.hp);
    // The hero's lost HP shows in the cockpit's HP number, in its corner panel.
    const rothmel::image::image_t countered = WindowPicture(window);
    EXPECT_GT(DifferingPixelsIn(before, countered, 0, 0, countered.info.width / 5, countered.info.height / 10),
              kHpNumberPixels)
        << "the cockpit's HP number did not follow the blows";

    // The heal on 3 gives the hurt hero HP back, and the cockpit's HP number shows it.
    // The hero also mends a little each step, so the heal must give back what its line tells.
    const double hurt_hp = Vitals(home, *hero)->hp;
    const std::size_t before_heal = home.log_lines().size();
    ASSERT_TRUE(run.press("3", kSkillLine)) << home.log_bytes();
    const std::vector<logged_use_t> heal_uses = UsesSince(home, before_heal);
    const auto heal = std::find_if(heal_uses.begin(), heal_uses.end(),
                                   [&](const logged_use_t& use) { return use.skill == kHeal && use.user == *hero; });
    ASSERT_NE(heal, heal_uses.end()) << home.log_bytes();
    const std::optional<double> recovered = Recovered(*heal);
    ASSERT_TRUE(recovered) << home.log_bytes();
    EXPECT_GT(*recovered, 1.0) << home.log_bytes();
    // The walkers strike in the same turn; what their blows cost comes off.
    const std::vector<logged_use_t> strikes(heal + 1, heal_uses.end());
    EXPECT_GE(Vitals(home, *hero)->hp, std::min(hurt_hp + *recovered, start.hp) - DamageTo(strikes, "Ribane"))
        << home.log_bytes();
    const rothmel::image::image_t healed = WindowPicture(window);
    EXPECT_GT(DifferingPixelsIn(countered, healed, 0, 0, healed.info.width / 5, healed.info.height / 10), kHpNumberPixels)
        << "the cockpit's HP number did not show the heal";

    // Blows until the walker dies; its actor leaves the picture and the party is paid.
    for (int blow = 0; blow < kMostBlows && !LeftTheBattle(home, units.walker); ++blow)
        ASSERT_TRUE(run.press("Return", "TestStage: units player attacks")) << home.log_bytes();
    ASSERT_TRUE(LeftTheBattle(home, units.walker)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kTurnLimit, [&] { return LeftThePicture(home, units.walker); })) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "experience.")) << home.log_bytes();

    // Meanwhile the minions came next to the hero, where the picture shows them.
    ASSERT_TRUE(run.minion_came()) << "no minion came next to the hero\n" << home.log_bytes();
    EXPECT_LE(*run.minion_came(), kMostStepsToCome);
    EXPECT_TRUE(run.minion_seen_there()) << "the minion next to the hero is not in the picture";

    // Into the walker's cell, then one blow fells the boss, held to its place; its minions
    // collapse with it, and the field around the hero is empty.
    ASSERT_TRUE(run.press("Right", kPlayerLine)) << home.log_bytes();
    const rothmel::image::image_t standing = WindowPicture(window);
    ASSERT_TRUE(run.press("Return", "TestStage: units player attacks")) << home.log_bytes();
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

    // A walker that carried an item drops it where no floor objects are kept: the stage's hooks
    // for them are empty.
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
