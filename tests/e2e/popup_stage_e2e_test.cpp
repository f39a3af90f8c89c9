// The battle pop-ups of the test stage (ROTHMEL_TEST_STAGE=effects:popups): numbers in every
// colour row, a critical number, MISS and LEVEL UP rise over the ring again and again. The
// digits of the green and red rows are found in the pictures, and no effect logs an error. And
// effects:all, which steps through the catalogue's numbers one a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct popup_stage_pixels_t {
    std::size_t green = 0;
    std::size_t red = 0;
};

// Pixels in the colours of the digit sheet's green and red rows (the picture's bytes are blue,
// green, red, alpha).
popup_stage_pixels_t PopupStagePixels(const rothmel::image::image_t& picture)
{
    popup_stage_pixels_t found;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4) {
        const int b = picture.data[at], g = picture.data[at + 1], r = picture.data[at + 2];
        if (IsGreenDigitPixel(b, g, r)) ++found.green;
        if (IsRedDigitPixel(b, g, r)) ++found.red;
    }
    return found;
}

TEST(PopupStage, TheDigitsOfTheColourRowsShowAndNoEffectComplains)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:popups"}}, "popups");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:popups", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return ShowcaseLogged(home.log_lines(), "effect popups shown"); }))
        << home.log_bytes();
    popup_stage_pixels_t most;
    for (int shot = 0; shot < 4; ++shot) {
        const popup_stage_pixels_t pixels = PopupStagePixels(Decode(ShootNow(home, window)));
        most.green = std::max(most.green, pixels.green);
        most.red = std::max(most.red, pixels.red);
    }
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    EXPECT_GT(most.green, 40u);
    EXPECT_GT(most.red, 40u);
    ExpectNoEffectErrors(lines);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("could not be started"), std::string::npos) << line;
        EXPECT_EQ(line.find("no entry yet"), std::string::npos) << line;
    }
}

TEST(CatalogueStage, EveryNumberStepsInTurnWithoutAnEffectError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:all"}}, "all");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:all", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return ShowcaseLogged(home.log_lines(), "effect number 8"); })) << home.log_bytes();
    const auto lines = home.log_lines();
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
    for (int number = 1; number <= 8; ++number)
        EXPECT_TRUE(ShowcaseLogged(lines, "effect number " + std::to_string(number))) << number;
    ExpectNoEffectErrors(lines);
    for (const auto& line : lines) EXPECT_EQ(line.find("could not be started"), std::string::npos) << line;
}

}  // namespace
