// Attacks and skills on the test stage: with ROTHMEL_TEST_STAGE=battle-view:actions the stage plays
// the demo's list of actions in place of the battle logic. While the walker's bite plays, the
// hero's loss shows as a number in the picture; the player's panel takes it, the two walkers the
// darkness fells raise "kill" for the scenario, and no part of "btMotion" complains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr int kBatches = 6;

// The batch the stage last began, from its log lines; 0 before the first.
int CurrentBatch(const game_home_t& home)
{
    int current = 0;
    for (const std::string& line : home.log_lines()) {
        int batch = 0, of = 0;
        if (std::sscanf(line.c_str(), "TestStage: actions batch %d of %d", &batch, &of) == 2 && of == kBatches)
            current = batch;
    }
    return current;
}

// Pixels in the colour of the loss numbers' digits (the sheet's green row), away from the HUD's
// panels at the top and the battle log at the bottom (bytes are blue, green, red, alpha).
std::size_t LossDigitPixels(const rothmel::image::image_t& picture)
{
    const std::size_t width = picture.info.width, height = picture.info.height;
    std::size_t found = 0;
    for (std::size_t y = height * 15 / 100; y < height * 80 / 100; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = (y * width + x) * 4;
            const int b = picture.data[at], g = picture.data[at + 1], r = picture.data[at + 2];
            if (IsGreenDigitPixel(b, g, r)) ++found;
        }
    }
    return found;
}

TEST(ActionsStage, TheStruckHerosNumberShowsWhileTheBitePlays)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:actions"}}, "actions");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:actions", kStartLimit)) << home.log_bytes();
    // Shots until one falls wholly within the bite (batch 1 began before it and still runs after
    // it) and shows the number; the stage plays the list over and over.
    std::size_t most_in_bite = 0;
    int bite_shots = 0;
    WaitUntil(180s, [&] {
        const int before = CurrentBatch(home);
        const auto shot = ShootNow(home, window);
        if (before != 1 || CurrentBatch(home) != 1 || shot.empty())
            return false;
        ++bite_shots;
        most_in_bite = std::max(most_in_bite, LossDigitPixels(Decode(shot)));
        return most_in_bite > 40;
    });
    EXPECT_GT(bite_shots, 0) << "no picture was taken while the bite played";
    EXPECT_GT(most_in_bite, 40u) << "the hero's loss of 12 never showed while the bite played";
    ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, "TestStage: actions batch 6 player panel hp") >= 1; }))
        << home.log_bytes();
    const std::vector<std::string> lines = home.log_lines();
    EXPECT_GE(CountLogged(home, "TestStage: actions batch 1 player panel hp 88"), 1) << home.log_bytes();
    EXPECT_GE(CountLogged(home, "TestStage: actions event kill BtlParam 16777473 BtlResult 0"), 2) << home.log_bytes();
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("not understood"), std::string::npos) << line;
        EXPECT_EQ(line.find("btMotion"), std::string::npos) << line;
        EXPECT_EQ(line.find("plays nothing"), std::string::npos) << line;
    }
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
