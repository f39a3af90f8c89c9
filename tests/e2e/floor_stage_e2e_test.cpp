// A Lantern Caves floor on the test stage: with ROTHMEL_TEST_STAGE=floor:1:7 the program lists the
// floor's grid in its log, draws the grid lines and room boxes over the field, and fills the
// minimap in, room by room, in the bottom-right corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Pixels in a part of the picture (fractions of its size) that pass the test on {b, g, r}.
template <class Test>
std::size_t Count(const rothmel::image::image_t& picture, float x0, float y0, float x1, float y1, Test test)
{
    std::size_t count = 0;
    const auto w = static_cast<float>(picture.info.width), h = static_cast<float>(picture.info.height);
    for (auto y = static_cast<std::uint32_t>(y0 * h); y < static_cast<std::uint32_t>(y1 * h); ++y)
        for (auto x = static_cast<std::uint32_t>(x0 * w); x < static_cast<std::uint32_t>(x1 * w); ++x)
            if (test(&picture.data[(std::size_t(y) * picture.info.width + x) * 4])) ++count;
    return count;
}

// The minimap's floor blue, in the bottom-right quarter.
std::size_t MinimapBlue(const rothmel::image::image_t& picture)
{
    return Count(picture, 0.5f, 0.5f, 1.0f, 1.0f,
                 [](const std::uint8_t* p) { return p[0] >= 120 && p[0] > p[2] + 40 && p[0] > p[1] + 40; });
}

TEST(FloorStage, TheGridIsLoggedAndDrawnAndTheMinimapFillsInRoomByRoom)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "floor:1:7"}}, "floor");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "floor:1:7", kStartLimit)) << home.log_bytes();
    // The window is read rather than saved: a picture a poll, and no file for the game to encode.
    std::size_t before = 0;
    WaitForPicture(window, 60s, [&](const rothmel::image::image_t& picture) {
        before = MinimapBlue(picture);
        return before > 0;
    });
    // A room a second of game time while the camera circles: a loaded machine runs fewer frames,
    // so the window is read until another room shows, and the grid and the boxes are taken at
    // their best view.
    std::size_t after = 0, white = 0, orange = 0;
    WaitForPicture(window, 60s, [&](const rothmel::image::image_t& picture) {
        after = std::max(after, MinimapBlue(picture));
        // Over the field in the middle: the white grid lines and the orange room boxes.
        white = std::max(white, Count(picture, 0.1f, 0.2f, 0.9f, 0.9f, [](const std::uint8_t* p) {
                             return p[0] > 200 && p[1] > 200 && p[2] > 200;
                         }));
        orange = std::max(orange, Count(picture, 0.1f, 0.2f, 0.9f, 0.9f, [](const std::uint8_t* p) {
                              return p[2] > p[0] + 50 && p[2] > 110 && p[1] < p[2];
                          }));
        return after > before + 100 && white > 2000 && orange > 2000;
    });
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();

    const auto lines = home.log_lines();
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    const auto grid = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.starts_with("grid        ("); });
    ASSERT_NE(grid, lines.end()) << home.log_bytes();
    EXPECT_NE(std::find_if(lines.begin(), grid, [](const std::string& line) { return line.starts_with("rogue map (4,4)"); }),
              grid);
    ASSERT_GT(lines.end() - grid, 2);
    EXPECT_TRUE((grid + 1)->starts_with("        #"));

    EXPECT_GT(before, 0u);
    EXPECT_GT(after, before + 100) << "more rooms are shown a few seconds later";
    EXPECT_GT(white, 2000u);
    EXPECT_GT(orange, 2000u);
}

}  // namespace
