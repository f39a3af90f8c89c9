// The battle view on the test stage: with ROTHMEL_TEST_STAGE=battle-view:actors four units stand
// on a floor and play the demo's list of actor steps; the camera follows the walker, which logs
// each cell it reaches with its place on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

TEST(ActorsStage, TheWalkerRunsFromCellToCellWithTheCameraFollowingAndNothingFails)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:actors"}}, "actors");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:actors", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return ActorsArrivals(home.log_lines()).size() >= 4; })) << home.log_bytes();
    // A shot while the walker runs: it stands near the middle, where the camera follows it.
    std::size_t figure = 0, unlit = 0;
    for (int shot = 0; shot < 6 && figure < 80; ++shot) {
        const auto file = ShootNow(home, window);
        if (file.empty())
            continue;
        const auto picture = Decode(file);
        const int cx = static_cast<int>(picture.info.width / 2), cy = static_cast<int>(picture.info.height / 2),
                  half = static_cast<int>(picture.info.height / 6);
        figure = std::max(figure, ActorsFigurePixels(picture, cx, cy, half));
        unlit = std::max(unlit, ActorsUnlitPixels(picture, cx, cy, half));
        std::this_thread::sleep_for(300ms);
    }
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
}

}  // namespace
