// The battle view on the test stage: with ROTHMEL_TEST_STAGE=battle-view:actors four units stand
// on a floor and play the demo's list of actor steps; the camera follows the walker, which logs
// each cell it reaches with its place on the screen, where it stands when a hold takes it and lets
// it go, and where the unit that vanishes in smoke stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct actors_arrival_t {
    int x = 0, z = 0, screen_x = 0, screen_y = 0;
};

std::vector<actors_arrival_t> ActorsArrivals(const std::vector<std::string>& lines)
{
    std::vector<actors_arrival_t> arrivals;
    for (const std::string& line : lines) {
        actors_arrival_t a;
        if (std::sscanf(line.c_str(), "TestStage: actors unit 1 at cell %d,%d screen %d,%d", &a.x, &a.z, &a.screen_x,
                        &a.screen_y) == 4)
            arrivals.push_back(a);
    }
    return arrivals;
}

// Pixels within a box around the point that differ clearly from the picture's corner colour.
std::size_t ActorsFigurePixels(const rothmel::image::image_t& picture, int cx, int cy, int half)
{
    const auto w = static_cast<int>(picture.info.width), h = static_cast<int>(picture.info.height);
    const std::uint8_t* corner = &picture.data[0];
    std::size_t count = 0;
    for (int y = std::max(0, cy - half); y < std::min(h, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(w, cx + half); ++x) {
            const std::uint8_t* p = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
            if (std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 60)
                ++count;
        }
    return count;
}

// Near-black pixels within a box around the point: a model drawn without light shows as a black
// shape on the floor, which has no such pixels of its own.
std::size_t ActorsUnlitPixels(const rothmel::image::image_t& picture, int cx, int cy, int half)
{
    const auto w = static_cast<int>(picture.info.width), h = static_cast<int>(picture.info.height);
    std::size_t count = 0;
    for (int y = std::max(0, cy - half); y < std::min(h, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(w, cx + half); ++x) {
            const std::uint8_t* p = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
            if (std::max({p[0], p[1], p[2]}) < 24)
                ++count;
        }
    return count;
}

struct actors_point_t {
    int x = 0, y = 0;
};

// The screen point of the last line "TestStage: actors unit 1 <what> at screen X,Y".
std::optional<actors_point_t> ActorsHoldPoint(const std::vector<std::string>& lines, const char* what)
{
    std::optional<actors_point_t> found;
    const std::string format = std::string("TestStage: actors unit 1 ") + what + " at screen %d,%d";
    for (const std::string& line : lines) {
        actors_point_t point;
        if (std::sscanf(line.c_str(), format.c_str(), &point.x, &point.y) == 2) found = point;
    }
    return found;
}

// A picture of the walker held and one after it is let go, with the point it stands on.
struct actors_hold_shots_t {
    rothmel::image::image_t held;
    rothmel::image::image_t free;
    actors_point_t at;
};

// A picture as soon as the walker is held and one after it is let go; a hold under way when the
// watch begins is left for the next round's.
std::optional<actors_hold_shots_t> ShootHold(const game_home_t& home, const std::string& window)
{
    constexpr const char* kHeld = "TestStage: actors unit 1 held";
    const std::size_t holds = CountLogged(home, kHeld);
    if (!WaitUntil(90s, [&] { return CountLogged(home, kHeld) > holds; })) return std::nullopt;
    actors_hold_shots_t shots;
    shots.held = Decode(ShootNow(home, window));
    const std::size_t held = CountLogged(home, kHeld);
    if (!WaitUntil(30s, [&] { return CountLogged(home, "TestStage: actors unit 1 let go") >= held; }))
        return std::nullopt;
    shots.free = Decode(ShootNow(home, window));
    const auto at = ActorsHoldPoint(home.log_lines(), "held");
    if (!at) return std::nullopt;
    shots.at = *at;
    return shots;
}

// Pixels around the point where the walker stands that show its green hide inverted: red and blue
// both clearly above green, which neither the floor nor any unit shows of its own.
std::size_t ActorsInvertedPixels(const rothmel::image::image_t& picture, actors_point_t at)
{
    std::size_t inverted = 0;
    for (int y = at.y - 240; y <= at.y + 60; ++y)
        for (int x = at.x - 160; x <= at.x + 160; ++x) {
            const auto p = LogicalPixel(picture, x, y);
            if (p[0] - p[1] >= 15 && p[2] - p[1] >= 15) ++inverted;
        }
    return inverted;
}

// Pale grey pixels around a point, as the smoke of a vanishing unit leaves over the floor: lighter
// than the floor in every channel, with no colour of its own.
std::size_t ActorsSmokePixels(const window_pixels_t& grab, actors_point_t at)
{
    if (grab.width <= 0 || grab.height <= 0) return 0;
    std::size_t smoke = 0;
    for (int y = std::max(0, at.y - 200); y < std::min(grab.height, at.y + 120); ++y)
        for (int x = std::max(0, at.x - 200); x < std::min(grab.width, at.x + 200); ++x) {
            const std::uint32_t p = grab.rgb[std::size_t(y) * std::size_t(grab.width) + std::size_t(x)];
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            if (r >= 140 && g >= 150 && b >= 130 && std::max({r, g, b}) - std::min({r, g, b}) < 30) ++smoke;
        }
    return smoke;
}

// The most smoke in quick grabs of the window over the second and a half after unit 4's vanish is
// logged (the puffs fade within a second), with the point it vanished at.
std::optional<std::pair<std::size_t, actors_point_t>> ProbeVanish(const game_home_t& home, const std::string& window)
{
    constexpr const char* kVanish = "TestStage: actors unit 4 vanishes";
    const std::size_t seen = CountLogged(home, kVanish);
    if (!WaitUntil(90s, [&] { return CountLogged(home, kVanish) > seen; })) return std::nullopt;
    std::optional<actors_point_t> at;
    for (const std::string& line : home.log_lines()) {
        actors_point_t point;
        if (std::sscanf(line.c_str(), "TestStage: actors unit 4 vanishes at screen %d,%d", &point.x, &point.y) == 2)
            at = point;
    }
    if (!at) return std::nullopt;
    std::size_t most = 0;
    const auto stop = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < stop) most = std::max(most, ActorsSmokePixels(WindowPixels(window), *at));
    return std::pair{most, *at};
}

TEST(ActorsStage, TheWalkerRunsFromCellToCellWithTheCameraFollowingAndNothingFails)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:actors"}}, "actors");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:actors", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return ActorsArrivals(home.log_lines()).size() >= 4; })) << home.log_bytes();
    // The window while the walker runs: it stands near the middle, where the camera follows it.
    std::size_t figure = 0, unlit = 0;
    WaitForPicture(window, 20s, [&](const rothmel::image::image_t& picture) {
        const int cx = static_cast<int>(picture.info.width / 2), cy = static_cast<int>(picture.info.height / 2),
                  half = static_cast<int>(picture.info.height / 6);
        figure = std::max(figure, ActorsFigurePixels(picture, cx, cy, half));
        unlit = std::max(unlit, ActorsUnlitPixels(picture, cx, cy, half));
        return figure >= 80;
    });
    const std::optional<actors_hold_shots_t> hold = ShootHold(home, window);
    const auto vanish = ProbeVanish(home, window);
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "TestStage: actors round 2") > 0; })) << home.log_bytes();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();

    const auto lines = home.log_lines();
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    const std::vector<actors_arrival_t> arrivals = ActorsArrivals(lines);
    ASSERT_GE(arrivals.size(), 13u) << home.log_bytes();
    // The first run: four cells along x, one after another.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arrivals[static_cast<std::size_t>(i)].x, 2 + i);
        EXPECT_EQ(arrivals[static_cast<std::size_t>(i)].z, 1);
    }
    // The camera keeps the walker near the middle of the picture at every cell.
    for (const actors_arrival_t& a : arrivals) {
        EXPECT_GT(a.screen_x, 0);
        EXPECT_GT(a.screen_y, 0);
    }
    const int spread_x = std::abs(arrivals[3].screen_x - arrivals[0].screen_x);
    EXPECT_LT(spread_x, 400) << "the camera follows the walker";
    EXPECT_GT(figure, 80u) << "the walker shows in the middle of the picture";
    EXPECT_LT(unlit, 12u) << "the models are drawn lit, not as black shapes";
    EXPECT_GT(CountLogged(home, "TestStage: actors step dead unit 4"), 0u);
    EXPECT_GT(CountLogged(home, "TestStage: actors step hop unit 3"), 0u);
    for (const char* step : {"blur unit 3", "hold unit 1", "vanish unit 4"})
        EXPECT_GT(CountLogged(home, (std::string("TestStage: actors step ") + step).c_str()), 0u) << step;
    EXPECT_GT(CountLogged(home, "voice: 02000001 heard"), 0u) << "the walker's line is spoken";
    EXPECT_GT(CountLogged(home, "voice: 21000002 heard"), 0u) << "the second unit's line is spoken";
    ASSERT_TRUE(hold.has_value()) << home.log_bytes();
    EXPECT_GT(ActorsInvertedPixels(hold->held, hold->at), 120u) << "the held walker is drawn colour-inverted";
    EXPECT_LT(ActorsInvertedPixels(hold->free, hold->at), 20u) << "and in its own colours once let go";
    ASSERT_TRUE(vanish.has_value()) << home.log_bytes();
    EXPECT_GT(vanish->first, 60u) << "smoke where unit 4 vanishes, at " << vanish->second.x << "," << vanish->second.y;
}

}  // namespace
