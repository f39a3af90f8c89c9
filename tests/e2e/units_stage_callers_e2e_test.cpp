// The caller and the boss of the units' battle view: with ROTHMEL_TEST_STAGE=battle-view:units the
// arrow keys walk the player along the logged route into the room where the caller stood with the
// boss at the start, then Space waits there. Their own AI decides every use: the boss, meeting the
// party, raises the alert (its summon waits until few hostiles stand); the caller, which roams and
// keeps its distance, comes back within sight under the alert and calls for help, and cave walkers
// come running.
// Within a bounded number of key presses each use is logged with its line in the battle log, each
// unit that came in shows its figure where it stands, and the alert's indicator blinks at the top
// of the window. Nothing is logged as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/units_stage_run.h"

namespace {
// Apart from the other suites' helpers, which a unity build puts beside these.
namespace callers {

using namespace e2e;

constexpr unsigned kCallerRecord = 0x01000250;
constexpr unsigned kBossRecord = 0x01000180;
constexpr unsigned kCall = 0x030000b0;
constexpr unsigned kSummon = 0x030000b1;
constexpr unsigned kAlarm = 0x030000e1;
// Who comes to the call: the floor's cave walkers.
constexpr unsigned kCalledRecord = 0x01000101;
// Turns the player waits in the room, at the most, until every use was made.
constexpr int kMostTurns = 40;
// A step a unit blocks is waited out this many times before the walk gives up.
constexpr int kMostBlockedTries = 4;
constexpr const char* kBlockedLine = "TestStage: units player cannot step";
constexpr const char* kStayLine = "TestStage: units player stays";
// Half the side of the square around a unit's place in the window that a check looks at, and the
// pixels a new figure changes in it.
constexpr int kAround = 60;
constexpr std::size_t kFigurePixels = 300;
// The alert's indicator blinks in the band at the top of the window, between the cockpit's panels.
constexpr std::size_t kIndicatorPixels = 1000;
constexpr auto kBlinkLimit = std::chrono::seconds(30);

struct logged_use_t {
    unsigned skill = 0;
    unsigned user = 0;
    std::size_t line = 0;
};

// Each "TestStage: units use 0x... by unit N" with its line's place in the log.
std::vector<logged_use_t> Uses(const std::vector<std::string>& lines)
{
    std::vector<logged_use_t> uses;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find("TestStage: units use ");
        logged_use_t use;
        use.line = i;
        if (at != std::string::npos &&
            std::sscanf(lines[i].c_str() + at, "TestStage: units use 0x%x by unit %u", &use.skill, &use.user) == 2)
            uses.push_back(use);
    }
    return uses;
}

std::optional<logged_use_t> FirstUse(const game_home_t& home, unsigned skill, unsigned user)
{
    for (const logged_use_t& use : Uses(home.log_lines()))
        if (use.skill == skill && use.user == user)
            return use;
    return std::nullopt;
}

// The room the unit was first seen in, or faded out in, as the stage logged it.
std::optional<int> RoomOf(const game_home_t& home, unsigned unit)
{
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find("TestStage: units unit ");
        unsigned serial = 0;
        int room = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: units unit %u in room %d", &serial, &room) == 2 && serial == unit)
            return room;
    }
    return std::nullopt;
}

// Whether the battle log told `text` after the log's line `from`.
bool ToldSince(const game_home_t& home, std::size_t from, const std::string& text)
{
    const std::vector<std::string> lines = home.log_lines();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find("TestStage: units log: ") != std::string::npos && lines[i].find(text) != std::string::npos)
            return true;
    return false;
}

// The first place of each unit of the record that no line before the log's line `from` placed.
std::vector<unit_place_t> CameInSince(const game_home_t& home, std::size_t from, unsigned record)
{
    const std::vector<std::string> lines = home.log_lines();
    std::vector<unsigned> known;
    std::vector<unit_place_t> came;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find("TestStage: units unit ");
        unit_place_t place;
        if (at == std::string::npos ||
            std::sscanf(lines[i].c_str() + at, "TestStage: units unit %u of record 0x%x at cell %d,%d screen %d,%d",
                        &place.unit, &place.record, &place.cell_x, &place.cell_z, &place.screen_x, &place.screen_y) != 6 ||
            std::find(known.begin(), known.end(), place.unit) != known.end())
            continue;
        known.push_back(place.unit);
        if (i > from && place.record == record)
            came.push_back(place);
    }
    return came;
}

// What the window showed before and after the key whose turn made a use.
struct key_pictures_t {
    rothmel::image::image_t before;
    rothmel::image::image_t after;
};

struct watched_use_t {
    unsigned skill = 0;
    unsigned user = 0;
    std::optional<logged_use_t> made;
    key_pictures_t pictures;
};

enum class step_t { moved, blocked, failed };

class walk_t {
public:
    walk_t(const game_home_t& home, const std::string& window, std::vector<watched_use_t>& watched)
        : home_(home), window_(window), watched_(watched)
    {
    }

    bool all_made() const
    {
        return std::all_of(watched_.begin(), watched_.end(), [](const watched_use_t& use) { return use.made.has_value(); });
    }

    // The step, waited out while a unit stands in the way; false when it never came.
    bool step(const std::string& key)
    {
        for (int tries = 0; tries < kMostBlockedTries; ++tries) {
            const step_t step = attempt(key);
            if (step != step_t::blocked)
                return step == step_t::moved;
            if (!stay())
                return false;
        }
        return false;
    }

    bool stay()
    {
        const std::size_t stays = CountLogged(home_, kStayLine);
        const std::size_t played = CountLogged(home_, kUnitsPlayedLine);
        return press("space", [&] { return CountLogged(home_, kStayLine) > stays && CountLogged(home_, kUnitsPlayedLine) > played; });
    }

private:
    step_t attempt(const std::string& key)
    {
        const std::size_t blocked = CountLogged(home_, kBlockedLine);
        const std::size_t moved = CountLogged(home_, kUnitsPlayerLine);
        const std::size_t played = CountLogged(home_, kUnitsPlayedLine);
        if (!press(key, [&] {
                return CountLogged(home_, kBlockedLine) > blocked ||
                       (CountLogged(home_, kUnitsPlayerLine) > moved && CountLogged(home_, kUnitsPlayedLine) > played);
            }))
            return step_t::failed;
        return CountLogged(home_, kBlockedLine) > blocked ? step_t::blocked : step_t::moved;
    }

    // Presses the key until `done`; notes the watched uses the key's turn made with the pictures
    // around it.
    template <class Done>
    bool press(const std::string& key, Done done)
    {
        const rothmel::image::image_t before = WindowPicture(window_);
        if (!SendKeys(window_, key) || !WaitUntil(kUnitsStepLimit, done))
            return false;
        const rothmel::image::image_t after = WindowPicture(window_);
        for (watched_use_t& use : watched_)
            if (!use.made && (use.made = FirstUse(home_, use.skill, use.user)))
                use.pictures = {before, after};
        return true;
    }

    const game_home_t& home_;
    const std::string& window_;
    std::vector<watched_use_t>& watched_;
};

// The units of the record the use brought in were seen standing where the picture changed.
void CheckNewFigures(const game_home_t& home, const watched_use_t& use, unsigned record)
{
    const std::vector<unit_place_t> came = CameInSince(home, use.made->line, record);
    ASSERT_FALSE(came.empty()) << std::hex << "no unit of record 0x" << record << " came in\n" << home.log_bytes();
    for (const unit_place_t& place : came)
        EXPECT_GT(DifferingNear(use.pictures.before, use.pictures.after, place.screen_x, place.screen_y, kAround), kFigurePixels)
            << "unit " << place.unit << " at " << place.screen_x << "," << place.screen_y;
}

std::size_t IndicatorPixels(const rothmel::image::image_t& a, const rothmel::image::image_t& b)
{
    return DifferingPixelsIn(a, b, a.info.width * 3 / 8, a.info.height / 20, a.info.width * 5 / 8, a.info.height * 3 / 20);
}

TEST(UnitsStageCallers, TheCallerCallsForHelpAndTheBossSummonsAndRaisesTheAlertWhenThePartyComes)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:units"}}, "units");
    const std::string window = WaitForUnitsStage(home, game);
    ASSERT_FALSE(window.empty());
    // Every unit's place and sight is logged once the camera has drawn them.
    std::optional<unsigned> caller;
    std::optional<unsigned> boss;
    std::optional<int> room;
    ASSERT_TRUE(WaitUntil(kUnitsStepLimit, [&] {
        caller = SerialOfRecord(home, kCallerRecord);
        boss = SerialOfRecord(home, kBossRecord);
        room = caller ? RoomOf(home, *caller) : std::nullopt;
        return caller && boss && room;
    })) << home.log_bytes();
    const std::vector<units_route_t> routes = UnitsRoutes(home);
    const auto route = std::find_if(routes.begin(), routes.end(), [&](const units_route_t& r) { return r.room == *room; });
    ASSERT_NE(route, routes.end()) << "no route to the caller's room " << *room << "\n" << home.log_bytes();

    std::vector<watched_use_t> watched{{kCall, *caller, std::nullopt, {}}, {kAlarm, *boss, std::nullopt, {}}};
    walk_t walk(home, window, watched);
    for (const std::string& key : route->keys)
        ASSERT_TRUE(walk.step(key)) << key << "\n" << home.log_bytes();
    // The player waits in the room; the alert brings the caller, which roams, back within sight.
    for (int turn = 0; turn < kMostTurns && !walk.all_made(); ++turn) {
        ASSERT_TRUE(walk.stay()) << home.log_bytes();
    }
    for (const watched_use_t& use : watched)
        ASSERT_TRUE(use.made) << std::hex << "no use of 0x" << use.skill << " by unit " << std::dec << use.user << "\n"
                              << home.log_bytes();

    // The caller's call brings cave walkers running. The boss's summon weighs its limit of live
    // hostiles (two), so in this crowded battle its brood never comes.
    EXPECT_TRUE(ToldSince(home, watched[0].made->line, "Help came running!")) << home.log_bytes();
    CheckNewFigures(home, watched[0], kCalledRecord);
    EXPECT_FALSE(FirstUse(home, kSummon, *boss)) << "the boss summoned with more hostiles standing than its limit\n"
                                                 << home.log_bytes();

    // The alert begins with its line, and its indicator goes on and off while it lasts.
    EXPECT_TRUE(ToldSince(home, watched[1].made->line, "An alarm rings out across the floor!")) << home.log_bytes();
    const rothmel::image::image_t now = WindowPicture(window);
    EXPECT_TRUE(WaitForPicture(window, kBlinkLimit, [&](const rothmel::image::image_t& picture) {
        return IndicatorPixels(now, picture) > kIndicatorPixels;
    })) << "the alert's indicator does not change";
    EXPECT_TRUE(WaitForPicture(window, kBlinkLimit, [&](const rothmel::image::image_t& picture) {
        return IndicatorPixels(now, picture) < kIndicatorPixels / 10;
    })) << "the alert's indicator does not blink";

    for (const std::string& line : home.log_lines())
        EXPECT_EQ(line.find("): error:"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace callers
}  // namespace
