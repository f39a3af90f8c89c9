// The dressed battle view on the test stage: with ROTHMEL_TEST_STAGE=battle-view:marks four units
// wear footers, condition icons and auras, throw an item and a ball, flash the screen, and have
// their markers shown, saved with the battle's marker record, hidden and restored from it. The
// footers' HP numbers show under the units and the red ball flies across the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct marks_point_t {
    int x = 0, y = 0;
};

// Where each unit's footer hangs, from the lines "TestStage: actors unit N footer at screen X,Y".
std::map<int, marks_point_t> MarksFooterPoints(const std::vector<std::string>& lines)
{
    std::map<int, marks_point_t> points;
    for (const std::string& line : lines) {
        int unit = 0;
        marks_point_t point;
        if (std::sscanf(line.c_str(), "TestStage: actors unit %d footer at screen %d,%d", &unit, &point.x, &point.y) == 3)
            points[unit] = point;
    }
    return points;
}

// Near-white pixels in the band under the unit's feet where its footer draws the HP number: the
// floor and the units show none there of their own.
std::size_t MarksFooterPixels(const rothmel::image::image_t& picture, marks_point_t at)
{
    std::size_t white = 0;
    for (int y = at.y; y <= at.y + 40; ++y)
        for (int x = at.x - 60; x <= at.x + 60; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            if (std::min({p[0], p[1], p[2]}) >= 215) ++white;
        }
    return white;
}

// Gauge-green pixels around the unit's footer place: the HP gauges are drawn in greens that
// neither the floor nor the units show.
std::size_t MarksGaugePixels(const rothmel::image::image_t& picture, marks_point_t at)
{
    std::size_t green = 0;
    for (int y = at.y - 20; y <= at.y + 40; ++y)
        for (int x = at.x - 60; x <= at.x + 60; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            if (p[1] >= 170 && p[0] < 110 && p[2] < 130) ++green;
        }
    return green;
}

// Strongly red pixels of a grab of the window: the thrown ball's silk, which neither the floor
// nor any unit shows.
std::size_t MarksBallPixels(const window_pixels_t& grab)
{
    std::size_t red = 0;
    for (const std::uint32_t p : grab.rgb) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        if (r >= 150 && g < 80 && b < 100) ++red;
    }
    return red;
}

// The most ball pixels in quick grabs over the ball's flight (0.6 s out, 0.9 s back).
std::size_t ProbeBall(const game_home_t& home, const std::string& window)
{
    constexpr const char* kBall = "TestStage: actors step ball unit 4";
    if (!WaitUntil(90s, [&] { return CountLogged(home, kBall) > 0; })) return 0;
    std::size_t most = 0;
    const auto stop = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < stop) most = std::max(most, MarksBallPixels(WindowPixels(window)));
    return most;
}

// The markers' states logged after each marker step, in order, as "N shown" or "N hidden".
std::vector<std::string> MarksMarkerLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> states;
    for (const std::string& line : lines) {
        int unit = 0;
        char state[8] = {};
        if (std::sscanf(line.c_str(), "TestStage: actors unit %d marker %7s", &unit, state) == 2)
            states.push_back(std::to_string(unit) + " " + state);
    }
    return states;
}

TEST(MarksStage, FootersShowUnderTheUnitsAndMarkersComeBackFromTheirRecord)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:marks"}}, "marks");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:marks", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "TestStage: actors step singly unit 2") > 0; }))
        << home.log_bytes();
    const auto shot = Decode(ShootNow(home, window));
    const std::size_t before_ball = MarksBallPixels(WindowPixels(window));
    const std::size_t ball = ProbeBall(home, window);
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "TestStage: actors round 2") > 0; })) << home.log_bytes();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();

    const auto lines = home.log_lines();
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    const std::map<int, marks_point_t> footers = MarksFooterPoints(lines);
    ASSERT_EQ(footers.size(), 4u) << home.log_bytes();
    for (const int unit : {1, 2})  // the kinds that number their HP
        EXPECT_GE(MarksFooterPixels(shot, footers.at(unit)), 20u) << "unit " << unit;
    for (const int unit : {1, 2, 3, 4})  // every kind here keeps its HP gauge
        EXPECT_GE(MarksGaugePixels(shot, footers.at(unit)), 20u) << "the HP gauge of unit " << unit;

    EXPECT_LT(before_ball, 5u);
    EXPECT_GE(ball, 20u) << "the ball flies out and back";

    // Units 1 (kind 2) and 4 (kind 5) are marked and revealed for good, unit 2 (kind 8) shows
    // without being kept, unit 3 (kind 13) always shows; after the save all hide, and the record
    // read back reveals units 1 and 4 again.
    const std::vector<std::string> states = MarksMarkerLines(lines);
    ASSERT_GE(states.size(), 12u) << home.log_bytes();
    const auto state_of = [&](std::size_t pass, int unit) {
        const std::string prefix = std::to_string(unit) + " ";
        for (std::size_t i = pass * 4; i < pass * 4 + 4; ++i)
            if (states[i].starts_with(prefix)) return states[i].substr(prefix.size());
        return std::string("missing");
    };
    EXPECT_EQ(state_of(0, 1), "shown");
    EXPECT_EQ(state_of(0, 2), "shown");
    EXPECT_EQ(state_of(0, 4), "shown");
    for (const int unit : {1, 2, 4})
        EXPECT_EQ(state_of(1, unit), "hidden") << unit;
    EXPECT_EQ(state_of(2, 1), "shown");
    EXPECT_EQ(state_of(2, 4), "shown");
    EXPECT_EQ(state_of(2, 2), "hidden") << "kind 8 is not kept";
    EXPECT_EQ(state_of(2, 3), "shown");
    EXPECT_EQ(CountLogged(home, "TestStage: markers saved in"), 1u);
}

}  // namespace
