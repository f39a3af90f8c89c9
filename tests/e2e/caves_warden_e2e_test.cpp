// The Lantern Warden on the caves' floor 3 (ROTHMEL_TEST_STAGE=caves:3): a model larger than the
// hero, it stands where the camera rests on the hero, at its cell from the floor's script or, with
// ROTHMEL_TEST_CAVES_ROUTE=near, beside the hero. Its bluish stone and dark red plates show over a
// good share of the picture's middle; missing or seen edge-on it would leave a thin line of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct warden_case_t {
    const char* name;
    const char* route;  // ROTHMEL_TEST_CAVES_ROUTE, empty for none
    const char* placed;  // the log line that places the warden
};

class CavesWarden : public ::testing::TestWithParam<warden_case_t> {};

bool LineHas(const std::vector<std::string>& lines, const std::string& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// The warden's colours, its stone (bluer than the grey floor) and its plates; nothing else on the
// floor, the units or the panels is near them.
bool IsWardenColour(const rothmel::image::image_t& p, std::size_t pixel)
{
    const int b = p.data[pixel * 4], g = p.data[pixel * 4 + 1], r = p.data[pixel * 4 + 2];
    const bool stone = std::abs(r - 92) <= 14 && std::abs(g - 88) <= 14 && std::abs(b - 100) <= 14 && b > r;
    const bool plate = std::abs(r - 72) <= 14 && std::abs(g - 32) <= 14 && std::abs(b - 28) <= 14;
    return stone || plate;
}

// The share of the whole picture in the warden's colours, counted in the middle half of the
// width and from three tenths to nine tenths of the height, where the camera keeps the hero.
double WardenShareAtMiddle(const rothmel::image::image_t& p)
{
    const std::size_t width = p.info.width, height = p.info.height;
    std::size_t warden = 0;
    for (std::size_t y = height * 3 / 10; y < height * 9 / 10; ++y)
        for (std::size_t x = width / 4; x < width * 3 / 4; ++x)
            warden += IsWardenColour(p, y * width + x) ? 1 : 0;
    return width * height == 0 ? 0.0 : static_cast<double>(warden) / static_cast<double>(width * height);
}

TEST_P(CavesWarden, TheWardenStandsDrawnBesideTheHero)
{
    const warden_case_t& wanted = GetParam();
    std::map<std::string, std::string> env{{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:3"}};
    if (*wanted.route != '\0')
        env["ROTHMEL_TEST_CAVES_ROUTE"] = wanted.route;
    game_home_t home;
    game_t game(home, env, std::string("caves:3 ") + wanted.name);
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "caves:3", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return LineHas(home.log_lines(), "battle: the player has control"); }))
        << home.log_bytes();
    std::this_thread::sleep_for(2s);
    const rothmel::image::image_t rested = WindowPicture(window);
    const std::vector<std::string> lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();

    EXPECT_TRUE(LineHas(lines, wanted.placed)) << home.log_bytes();
    ASSERT_EQ(rested.data.size(), static_cast<std::size_t>(rested.info.width) * rested.info.height * 4);
    EXPECT_GT(WardenShareAtMiddle(rested), 0.002) << "the warden's figure stands drawn, not seen edge-on";
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Routes, CavesWarden,
                         ::testing::Values(warden_case_t{"floor", "", "resume point stored: unit of race 0x01000180 at cell 3,6"},
                                           warden_case_t{"near", "near", "battle: test route: the warden at cell"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
