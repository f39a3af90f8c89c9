// The effect test scene on the test stage (ROTHMEL_TEST_STAGE=efftest): the start script hands
// over to efftest.scb, which opens the scene on the cave room with the runner. Held Right walks
// the runner, the camera following it, so the runner stays in the middle of the picture while the
// drawn cave slides past, and the picture stands still otherwise; Escape hands the screen back to the script with "Result" 1; nothing fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool EffTestLogged(const game_home_t& home, const std::string& what)
{
    const auto lines = home.log_lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// Pixels of the runner's green coat within 60 pixels of the picture's middle, where the camera
// keeps the runner. The coat's colour is taken as the cave's light draws it (its brightness
// shifts a little from spot to spot), far enough from the green mat's to tell them apart.
std::size_t RunnerPixels(const rothmel::image::image_t& picture)
{
    std::size_t found = 0;
    const int cx = static_cast<int>(picture.info.width) / 2, cy = static_cast<int>(picture.info.height) / 2;
    for (int y = cy - 60; y < cy + 60; ++y) {
        for (int x = cx - 60; x < cx + 60; ++x) {
            if (x < 0 || y < 0 || x >= static_cast<int>(picture.info.width) || y >= static_cast<int>(picture.info.height))
                continue;
            const std::uint8_t* p = &picture.data[(std::size_t(y) * picture.info.width + x) * 4];
            if (std::abs(p[2] - 0x4E) < 24 && std::abs(p[1] - 0x82) < 24 && std::abs(p[0] - 0x5E) < 24) ++found;
        }
    }
    return found;
}

bool IsEffTestError(const std::string& line)
{
    for (const char* word : {"error: is not 3d-data", "could not be loaded", "walks freely", "CXFileExtend: error",
                             "Collision: ", "error: CreateFileName", "Texture Load Error", "Script error"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

TEST(EffTestStage, HeldRightWalksTheRunnerAndEscapeReturnsToTheScript)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "efftest"}}, "efftest");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "efftest", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return EffTestLogged(home, "[demo] efftest: the scene is shown"); }))
        << home.log_bytes();
    EXPECT_TRUE(WaitForPicture(window, 60s, [](const rothmel::image::image_t& p) { return RunnerPixels(p) > 30; }))
        << "the runner is drawn in the middle";
    const auto still_a = ShootNow(home, window);
    // Standing still is watched for a span like the walk's: nothing but the clock ends it.
    std::this_thread::sleep_for(1s);
    const auto still_b = ShootNow(home, window);
    // Right is held until the cave has slid past by a tenth of the picture.
    HoldKey(window, "Right", true);
    WaitForPictureChange(window, 1280 * 720 / 10, 30s);
    HoldKey(window, "Right", false);
    const auto walked = ShootNow(home, window);
    const bool returned = RepeatUntilLogged(home, "[demo] efftest: left with result 1",
                                            [&] { PressKeysSlowly(window, {"Escape"}); });
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();

    EXPECT_TRUE(returned) << home.log_bytes();
    for (const auto& line : lines) EXPECT_FALSE(IsEffTestError(line)) << line;
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    ASSERT_FALSE(still_a.empty() || still_b.empty() || walked.empty()) << game.output();
    const auto a = Decode(still_a);
    const auto b = Decode(still_b);
    const auto c = Decode(walked);
    const std::size_t pixels = c.data.size() / 4;
    const std::size_t idle = DifferingPixels(a, b);
    const std::size_t moved = DifferingPixels(b, c);
    EXPECT_GT(moved, pixels / 10) << "walking slides the cave past the following camera";
    EXPECT_GT(RunnerPixels(b), 30u) << "the runner stands in the middle";
    EXPECT_GT(RunnerPixels(c), 30u) << "the runner is still in the middle after walking";
    EXPECT_GT(moved, 4 * idle + 1) << "standing still, the picture stays (" << idle << " pixels differed)";
}

}  // namespace
