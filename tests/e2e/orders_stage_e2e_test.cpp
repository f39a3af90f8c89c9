// Orders on the test stage: with ROTHMEL_TEST_STAGE=battle-view:orders the stage plays the demo's
// batches of orders in place of the battle logic; each unit of a batch logs the frame in which its
// part of the batch has played. The movers of one turn arrive in one frame, the player's panel
// takes the HP change, and the walker's down raises "kill" for the scenario.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Frames of arrival by unit for the batch, from its first round.
std::map<int, unsigned long long> OrdersArrivals(const std::vector<std::string>& lines, int batch)
{
    std::map<int, unsigned long long> frames;
    for (const std::string& line : lines) {
        int b = 0, unit = 0;
        unsigned long long frame = 0;
        if (std::sscanf(line.c_str(), "TestStage: orders batch %d unit %d arrived in frame %llu", &b, &unit, &frame) ==
                3 &&
            b == batch && !frames.contains(unit))
            frames[unit] = frame;
    }
    return frames;
}

TEST(OrdersStage, TheMoversOfATurnArriveInOneFrameAndNothingFails)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:orders"}}, "orders");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:orders", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "TestStage: orders batch 1 of 8") >= 2; }))
        << home.log_bytes();
    const std::vector<std::string> lines = home.log_lines();
    // The first batch: four units one cell each, straight and diagonal, led by unit 1.
    const auto first = OrdersArrivals(lines, 1);
    ASSERT_EQ(first.size(), 4u) << home.log_bytes();
    for (const auto& [unit, frame] : first)
        EXPECT_EQ(frame, first.at(1)) << "unit " << unit;
    // The third batch: units 1 and 2 take two steps each, side by side.
    const auto third = OrdersArrivals(lines, 3);
    ASSERT_EQ(third.size(), 2u) << home.log_bytes();
    EXPECT_EQ(third.at(1), third.at(2));
    // The fifth batch: the hero's HP 100 -> 88 on the player's panel.
    EXPECT_GE(CountLogged(home, "TestStage: orders batch 5 player panel hp 88"), 1) << home.log_bytes();
    // The eighth: the walker (record 16777217) goes down, a defeat.
    EXPECT_GE(CountLogged(home, "TestStage: orders event kill BtlParam 16777217 BtlResult 0"), 1) << home.log_bytes();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("not understood"), std::string::npos) << line;
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
}

}  // namespace
