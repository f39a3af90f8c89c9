// The opening's fireflies: the ambient scene particles drift over the cave entrance, where the
// picture itself is dark, and move between two screenshots; no effect texture fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The bright pixels above the message frame where the entrance picture and the characters are
// dark: outside the torches' glow, the heroine and the guide with its lantern.
std::vector<std::size_t> BrightDarkPixels(const rothmel::image::image_t& picture)
{
    const auto lit = [](std::uint32_t x) {
        return (x >= 350 && x < 460) || (x >= 520 && x < 760) || (x >= 820 && x < 1050);
    };
    std::vector<std::size_t> bright;
    const std::uint32_t width = picture.info.width;
    for (std::uint32_t y = 100; y < 480 && y < picture.info.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (lit(x * 1280 / width)) continue;
            const std::size_t at = (std::size_t(y) * width + x) * 4;
            if ((picture.data[at] + picture.data[at + 1] + picture.data[at + 2]) / 3 > 110) bright.push_back(at);
        }
    }
    return bright;
}

TEST(SceneFireflies, FirefliesDriftOverTheCaveEntrance)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "fireflies");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(ChooseNewGame(home, window)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(120s, [&] {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return Contains(l, "[demo] opening: page 1"); });
    })) << home.log_bytes();
    // Fireflies come and go: four screenshots a moment apart, counted together.
    std::vector<std::vector<std::size_t>> shots;
    for (int shot = 0; shot < 4; ++shot) shots.push_back(BrightDarkPixels(Decode(ShootNow(home, window))));
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    game.wait(60s);
    std::size_t bright = 0;
    for (const auto& shot : shots) bright += shot.size();
    EXPECT_GT(bright, 20u) << "glowing spots over the dark entrance";
    EXPECT_TRUE(std::any_of(shots.begin() + 1, shots.end(), [&](const auto& shot) { return shot != shots.front(); }))
        << "the fireflies move";
    for (const auto& line : lines) EXPECT_FALSE(Contains(line, "effect texture")) << line;
}

}  // namespace
