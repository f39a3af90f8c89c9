// The units on the test stage: with ROTHMEL_TEST_STAGE=battle-view:units the demo's saved battle
// stands on a Lantern Caves floor and the arrow keys walk the player, each step a turn of the
// battle in which the companion and the enemies act. Walked along the logged route into the next
// room, the units of that room, covered while the player was in the corridor, appear where they
// stand, and the companion followed the player there; the room's walker, woken next to the player,
// bites it and its HP drops; a condition key changes the nearest enemy's form in the picture and 0
// ends it with its line in the battle log. The nearly beaten enemy beside
// the player, given its loss of HP each turn, dies in the turn the player waits (of its loss or of
// the companion's blow), told in the battle log with the party's experience, level, learned skill
// and money, and leaves the picture; an item near the player, walked onto, is picked up with its
// line naming it. Nothing is logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/units_stage_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr auto kStepLimit = kUnitsStepLimit;
constexpr const char* kPlayerLine = kUnitsPlayerLine;
// Half the side of the square around a unit's logged place that a check looks at.
constexpr std::uint32_t kAround = 60;
// The demo's companion, and how far behind the player it may stand.
constexpr unsigned kCompanionRecord = 0x01000010;
constexpr int kCompanionReach = 2;
// The player, the next room's walker that bites once woken, and how many steps reach it.
constexpr unsigned kPlayerRecord = 0x01000001;
constexpr unsigned kBitingWalkerRecord = 0x01000102;
constexpr int kMostSteps = 6;
// The nearly beaten enemy beside the player.
constexpr const char* kBeatenEnemyName = "Cave Walker";

struct units_sighting_t {
    unsigned unit = 0;
    int x = 0, y = 0;
};

// A "TestStage: units unit N in room R appears at screen X,Y" line read into `sighting` and `room`.
bool ReadSighting(const std::string& line, units_sighting_t& sighting, int& room)
{
    const std::size_t at = line.find("TestStage: units unit ");
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at, "TestStage: units unit %u in room %d appears at screen %d,%d", &sighting.unit,
                       &room, &sighting.x, &sighting.y) == 4;
}

// The latest appearance of the room after the first `skip` of them.
std::optional<units_sighting_t> Appearance(const game_home_t& home, int room, std::size_t skip)
{
    std::optional<units_sighting_t> found;
    std::size_t seen = 0;
    for (const std::string& line : home.log_lines()) {
        units_sighting_t sighting;
        int in_room = 0;
        if (!ReadSighting(line, sighting, in_room) || in_room != room)
            continue;
        if (++seen > skip)
            found = sighting;
    }
    return found;
}

// The latest place unit `unit` was seen appearing at.
std::optional<units_sighting_t> Sighting(const game_home_t& home, unsigned unit)
{
    std::optional<units_sighting_t> found;
    for (const std::string& line : home.log_lines()) {
        units_sighting_t sighting;
        int room = 0;
        if (ReadSighting(line, sighting, room) && sighting.unit == unit)
            found = sighting;
    }
    return found;
}

std::size_t Appearances(const game_home_t& home, int room)
{
    std::size_t count = 0;
    while (Appearance(home, room, count))
        ++count;
    return count;
}

std::size_t DifferingAround(const rothmel::image::image_t& a, const rothmel::image::image_t& b, int x, int y)
{
    const auto clamp = [](int v, std::uint32_t size) {
        return static_cast<std::uint32_t>(std::max(0, std::min(v, static_cast<int>(size))));
    };
    return DifferingPixelsIn(a, b, clamp(x - int(kAround), a.info.width), clamp(y - int(kAround), a.info.height),
                             clamp(x + int(kAround), a.info.width), clamp(y + int(kAround), a.info.height));
}

// The cells units of the record were logged at, in order.
std::vector<logged_cell_t> CellsOfRecord(const game_home_t& home, unsigned record)
{
    std::vector<logged_cell_t> cells;
    for (const unit_place_t& place : UnitPlaces(home))
        if (place.record == record)
            cells.push_back({place.cell_x, place.cell_z});
    return cells;
}

// The unit's latest "TestStage: units unit N has HP H".
std::optional<double> HpOf(const game_home_t& home, unsigned unit)
{
    std::optional<double> found;
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned serial = 0;
        double hp = 0.0;
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "TestStage: units unit %u has HP %lf", &serial, &hp) == 2 &&
            serial == unit)
            found = hp;
    }
    return found;
}

// Whether a use by the unit logged from the log's line `from` on came with a damage line.
bool HurtingUseSince(const game_home_t& home, std::size_t from, unsigned user)
{
    const std::vector<std::string> lines = home.log_lines();
    const std::string by = " by unit " + std::to_string(user);
    bool in_use = false;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find("TestStage: units use ") != std::string::npos)
            in_use = lines[i].size() >= by.size() && lines[i].compare(lines[i].size() - by.size(), by.size(), by) == 0;
        else if (in_use && lines[i].find("TestStage: units log: ") != std::string::npos &&
                 lines[i].find(" damage.") != std::string::npos)
            return true;
    }
    return false;
}

// The arrow key that takes a step from `from` toward `to`.
std::string KeyToward(const logged_cell_t& from, const logged_cell_t& to)
{
    if (to.z != from.z)
        return to.z > from.z ? "Down" : "Up";
    return to.x > from.x ? "Right" : "Left";
}

TEST(UnitsStage, TheNextRoomsUnitsAppearOnEntryAndAConditionChangesTheForm)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:units"}}, "units");
    const std::string window = WaitForUnitsStage(home, game);
    ASSERT_FALSE(window.empty());
    const std::vector<units_route_t> routes = UnitsRoutes(home);
    ASSERT_TRUE(!routes.empty() && !routes.front().keys.empty()) << home.log_bytes();
    const units_route_t* route = &routes.front();

    // Up to the room's door: its units are covered while the player walks the corridor.
    for (std::size_t step = 0; step + 1 < route->keys.size(); ++step)
        ASSERT_TRUE(PressAndPlay(home, window, route->keys[step], kPlayerLine)) << "step " << step << home.log_bytes();
    const std::size_t appeared = Appearances(home, route->room);
    const rothmel::image::image_t outside = WindowPicture(window);
    ASSERT_TRUE(PressAndPlay(home, window, route->keys.back(), kPlayerLine)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return Appearances(home, route->room) > appeared; }))
        << "no unit of room " << route->room << " appeared on entry\n"
        << home.log_bytes();
    const units_sighting_t sighting = *Appearance(home, route->room, appeared);
    const rothmel::image::image_t inside = WindowPicture(window);
    EXPECT_GT(DifferingAround(outside, inside, sighting.x, sighting.y), 400u)
        << "unit " << sighting.unit << " at " << sighting.x << "," << sighting.y;

    // The companion followed the player along the corridor and stands close behind it.
    const std::vector<logged_cell_t> companion = CellsOfRecord(home, kCompanionRecord);
    ASSERT_GT(companion.size(), route->keys.size() / 2) << "the companion kept its place\n" << home.log_bytes();
    EXPECT_LE(CellsApart(companion.back(), *PlayerCell(home)), kCompanionReach) << home.log_bytes();

    // Next to the room's walker, which wakes, the player waits until the walker's bite lowers its HP.
    const std::optional<unsigned> player = SerialOfRecord(home, kPlayerRecord);
    const std::optional<unsigned> walker = SerialOfRecord(home, kBitingWalkerRecord);
    ASSERT_TRUE(player && walker) << home.log_bytes();
    for (int step = 0; step < kMostSteps && CellsApart(CellsOfRecord(home, kBitingWalkerRecord).back(), *PlayerCell(home)) > 1;
         ++step)
        ASSERT_TRUE(PressAndPlay(home, window, KeyToward(*PlayerCell(home), CellsOfRecord(home, kBitingWalkerRecord).back()),
                                 kPlayerLine))
            << home.log_bytes();
    const std::size_t waited_from = home.log_lines().size();
    const double unbitten = *HpOf(home, *player);
    for (int wait = 0; wait < kMostSteps && !HurtingUseSince(home, waited_from, *walker); ++wait)
        ASSERT_TRUE(PressAndPlay(home, window, "space", kPlayerLine)) << home.log_bytes();
    EXPECT_TRUE(HurtingUseSince(home, waited_from, *walker)) << "the walker did not bite\n" << home.log_bytes();
    EXPECT_LT(*HpOf(home, *player), unbitten);


    // The nearest enemy takes another form, and its end is told in the battle log.
    const rothmel::image::image_t before = WindowPicture(window);
    ASSERT_TRUE(PressAndPlay(home, window, "6", "transformed")) << home.log_bytes();
    const rothmel::image::image_t transformed = WindowPicture(window);
    EXPECT_GT(DifferingPixels(before, transformed), 2000u);
    ASSERT_TRUE(PressAndPlay(home, window, "0", "TestStage: units conditions ended")) << home.log_bytes();
    const rothmel::image::image_t ended = WindowPicture(window);
    const std::uint32_t band = ended.info.height * 80 / 100;
    EXPECT_GT(DifferingPixelsIn(transformed, ended, 0, band, ended.info.width, ended.info.height), 200u)
        << "the end of the form shows no line in the battle log";

    for (const std::string& line : home.log_lines())
        EXPECT_EQ(line.find("): error:"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

// The first "TestStage: units unit N <what>" line's unit.
std::optional<unsigned> UnitLogged(const game_home_t& home, const std::string& what)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned unit = 0;
        int used = 0;
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "TestStage: units unit %u %n", &unit, &used) == 1 &&
            line.compare(at + static_cast<std::size_t>(used), what.size(), what) == 0)
            return unit;
    }
    return std::nullopt;
}

struct logged_item_t {
    unsigned serial = 0;
    std::vector<std::string> keys;
};

// The first "TestStage: units item N lies at cell X,Z: Up Left ..." of the log.
std::optional<logged_item_t> ItemLogged(const game_home_t& home)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units item ");
        const std::size_t colon = line.rfind(": ");
        logged_item_t item;
        if (at == std::string::npos || colon == std::string::npos ||
            std::sscanf(line.c_str() + at, "TestStage: units item %u", &item.serial) != 1)
            continue;
        std::istringstream words(line.substr(colon + 2));
        for (std::string key; words >> key;)
            item.keys.push_back(key);
        return item;
    }
    return std::nullopt;
}

TEST(UnitsStage, ABeatenEnemyDiesInTheTurnThePlayerWaitsAndAnItemSteppedOnIsPickedUp)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:units"}}, "units");
    const std::string window = WaitForUnitsStage(home, game);
    ASSERT_FALSE(window.empty());
    const std::optional<logged_item_t> item = ItemLogged(home);
    ASSERT_TRUE(item && !item->keys.empty() && item->keys[0] != "no") << "no item within reach\n" << home.log_bytes();

    ASSERT_TRUE(PressAndPlay(home, window, "5", "losing HP each turn")) << home.log_bytes();
    const std::optional<unsigned> enemy = UnitLogged(home, "losing HP each turn");
    ASSERT_TRUE(enemy) << home.log_bytes();

    const std::optional<units_sighting_t> seen = Sighting(home, *enemy);
    ASSERT_TRUE(seen) << home.log_bytes();
    const rothmel::image::image_t alive = WindowPicture(window);

    // The player waits a turn; the enemy's loss at the turn end, or the companion's blow before it,
    // takes its last HP, pays the party and its actor leaves the picture once its down has played.
    ASSERT_TRUE(PressAndPlay(home, window, "space", kPlayerLine)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return UnitLogged(home, "leaves the battle") == enemy; }))
        << home.log_bytes();
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return UnitLogged(home, "leaves the picture") == enemy; }))
        << home.log_bytes();
    // It dies of its loss, or of the companion's blow before the turn end comes.
    EXPECT_TRUE(BattleLogHas(home, "was destroyed.") || BattleLogHas(home, kBeatenEnemyName, " damage."))
        << home.log_bytes();
    for (const char* line : {"experience.", "gold.", "went up a level!", "learned"})
        EXPECT_TRUE(BattleLogHas(home, line)) << line << home.log_bytes();
    const rothmel::image::image_t gone = WindowPicture(window);
    EXPECT_GT(DifferingAround(alive, gone, seen->x, seen->y), 300u) << "unit " << *enemy << " still in the picture";

    // The player walks onto the item and picks it up, named in its line.
    for (const std::string& key : item->keys)
        ASSERT_TRUE(PressAndPlay(home, window, key, kPlayerLine)) << key << home.log_bytes();
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return BattleLogHas(home, "was picked up.", "Healing Herb"); }))
        << home.log_bytes();

    for (const std::string& line : home.log_lines())
        EXPECT_EQ(line.find("): error:"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
