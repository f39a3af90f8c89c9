// The models on the test stage (ROTHMEL_TEST_STAGE=models): the run logs no model error, the
// walker's non-sound event arrives while it walks, and two screenshots a second apart show the
// red patch of the walkway and the caption's two icons, and differ as the walker walks and the
// hero turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Pixels of the walkway's pure red patch, lit: strong red, little green and blue.
std::size_t RedPixels(const rothmel::image::image_t& picture)
{
    std::size_t red = 0;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4) {
        const std::uint8_t* bgra = &picture.data[at];
        if (bgra[2] >= 70 && bgra[1] <= 25 && bgra[0] <= 25) ++red;
    }
    return red;
}

// Pixels of the icons' green (#40C040, the circle of cells 1 and 9) in the caption's band at the
// top left; icons drawn as thin marks leave next to none.
std::size_t CaptionIconGreen(const rothmel::image::image_t& picture)
{
    std::size_t green = 0;
    for (std::uint32_t y = 0; y < picture.info.height / 6; ++y) {
        for (std::uint32_t x = 0; x < picture.info.width / 2; ++x) {
            const std::uint8_t* bgra = &picture.data[(std::size_t(y) * picture.info.width + x) * 4];
            if (bgra[1] >= 160 && bgra[1] <= 224 && bgra[0] >= 32 && bgra[0] <= 96 && bgra[2] >= 32 && bgra[2] <= 96) ++green;
        }
    }
    return green;
}

// Lines of the model, collision and icon code, and failures naming a model file.
bool IsModelError(const std::string& line)
{
    for (const char* word : {"Collision:", "D3DObject", "D3DMesh", "AllocateHierarchy", "D3DObjLoadUserData", ".x(", "icon"})
        if (line.find(word) != std::string::npos) return true;
    return line.find(".x\"") != std::string::npos;
}

TEST(TestStageModels, TheModelsShowWalkAndLogNoError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "models"}}, "models");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "models", 60s)) << home.log_bytes();
    EXPECT_TRUE(WaitForPicture(window, 60s, [](const rothmel::image::image_t& p) { return RedPixels(p) > 200; }))
        << "the models are drawn";
    // The second picture once the walker has moved on.
    std::vector<std::filesystem::path> shots = {ShootNow(home, window)};
    WaitForPictureChange(window, 2000, 30s);
    shots.push_back(ShootNow(home, window));
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0);
    ASSERT_FALSE(shots[0].empty() || shots[1].empty()) << game.output();
    const auto first = Decode(shots[0]);
    const auto second = Decode(shots[1]);
    EXPECT_GT(RedPixels(first), 200u);
    EXPECT_GT(DifferingPixels(first, second), 2000u);
    EXPECT_GT(CaptionIconGreen(first), 600u) << "two 32-pixel icons in the caption";
    const auto lines = home.log_lines();
    for (const auto& line : lines) EXPECT_FALSE(IsModelError(line)) << line;
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TestStage: walker event in \"walk\": kind 1 value 7"), lines.end())
        << home.log_bytes();
}

}  // namespace
