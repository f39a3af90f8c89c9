// The guide on the test stage: with ROTHMEL_TEST_STAGE=guide the program draws the demo character
// in the middle of the screen, turning toward the pointer as it moves and now and then saying its
// line with a smile, and logs no Rig2D error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Pixels of a colour (within 24 per channel of r, g, b) in the middle third of the picture.
std::size_t FindColour(const rothmel::image::image_t& picture, int r, int g, int b)
{
    std::size_t found = 0;
    const std::uint32_t w = picture.info.width, h = picture.info.height;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = w / 3; x < 2 * w / 3; ++x) {
            const std::uint8_t* p = &picture.data[(std::size_t(y) * w + x) * 4];
            if (std::abs(p[2] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[0] - b) < 24) {
                ++found;
            }
        }
    }
    return found;
}

// The mean column of those pixels; NaN when there are none.
double MeanColumn(const rothmel::image::image_t& picture, int r, int g, int b)
{
    double sum = 0.0;
    std::size_t found = 0;
    const std::uint32_t w = picture.info.width, h = picture.info.height;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = w / 3; x < 2 * w / 3; ++x) {
            const std::uint8_t* p = &picture.data[(std::size_t(y) * w + x) * 4];
            if (std::abs(p[2] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[0] - b) < 24) {
                sum += x;
                ++found;
            }
        }
    }
    return found ? sum / double(found) : std::nan("");
}

// Waits until the irises have stopped following the pointer: two new frames in a row (pictures
// that differ from the one read before) move their mean column by less than two pixels.
void WaitForIrisesToSettle(const std::string& window)
{
    rothmel::image::image_t last;
    double column = std::nan("");
    int still = 0;
    WaitForPicture(window, 30s, [&](const rothmel::image::image_t& picture) {
        if (!last.data.empty() && DifferingPixels(last, picture) == 0) return false;
        const double now = MeanColumn(picture, 0x3A, 0x6A, 0x8A);
        still = std::abs(now - column) < 2.0 ? still + 1 : 0;
        column = now;
        last = picture;
        return still >= 2;
    });
}

TEST(GuideStage, TheGuideStandsInTheMiddleWithoutARig2DError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "guide"}}, "guide");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "guide", kStartLimit)) << home.log_bytes();
    MovePointer(window, 20, 360);
    WaitForIrisesToSettle(window);
    const auto left = ShootNow(home, window);
    MovePointer(window, 1260, 360);
    WaitForIrisesToSettle(window);
    const auto right = ShootNow(home, window);
    // Every few seconds the guide says its line, smiling, its mouth following the voice.
    const bool spoke = WaitUntil(20s, [&] {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("The guide says its line Me0001 with a smile") != std::string::npos;
        });
    });
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();

    const std::string log = home.log_bytes();
    EXPECT_EQ(log.find("[FCT][E]"), std::string::npos) << log;
    EXPECT_EQ(log.find("Texture Load Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("guide stage:"), std::string::npos) << log;
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
    EXPECT_TRUE(spoke) << log;

    ASSERT_FALSE(left.empty() || right.empty()) << game.output();
    const auto first = Decode(left), second = Decode(right);
    // The guide's hair and cloak in the middle third.
    EXPECT_GT(FindColour(first, 0x5B, 0x3A, 0x24), 500u);
    EXPECT_GT(FindColour(first, 0x2B, 0x3A, 0x67), 500u);
    // Both irises show in each picture, whatever the idle motion does meanwhile.
    EXPECT_GT(FindColour(first, 0x3A, 0x6A, 0x8A), 20u);
    EXPECT_GT(FindColour(second, 0x3A, 0x6A, 0x8A), 20u);
    // The guide turns its head and eyes toward the pointer: the irises lie well to the right of
    // where they were when the pointer moves from the left edge to the right one (the idle sway
    // alone moves them by less).
    const double irisesLeft = MeanColumn(first, 0x3A, 0x6A, 0x8A), irisesRight = MeanColumn(second, 0x3A, 0x6A, 0x8A);
    EXPECT_GT(irisesRight - irisesLeft, 30.0) << "irises at " << irisesLeft << " and " << irisesRight;
}

}  // namespace
