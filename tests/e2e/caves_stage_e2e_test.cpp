// The Lantern Caves on the test stage (ROTHMEL_TEST_STAGE=caves:<floor>): the start script hands
// over to caves.scb, which makes the battle, enters the floor from its record, places the hero
// with the companion, fills the floor from its record (enemies, traps, stops, items) and runs it.
// The floor shows as cave ground and rock, its title shows, the camera finds the hero, whose figure
// is drawn there (on floor 3 it frames the warden first), and the battle's driver gives the player
// control; nothing logs an error or a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

struct caves_floor_t {
    int floor;
    const char* title;
};

class CavesStage : public ::testing::TestWithParam<caves_floor_t> {};

bool LineHas(const std::vector<std::string>& lines, const std::string& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// The share of the picture covered by lit ground: the cave floor's grey-brown, neither the black
// around a bare grid nor the grid's lines.
bool IsGround(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
    return hi >= 40 && hi - lo <= 48 && r >= b;
}

double GroundShare(const rothmel::image::image_t& p)
{
    std::size_t ground = 0, pixels = 0;
    for (std::size_t i = 0; i + 3 < p.data.size(); i += 4, ++pixels)
        ground += IsGround(p.data[i + 2], p.data[i + 1], p.data[i]) ? 1 : 0;
    return pixels == 0 ? 0.0 : static_cast<double>(ground) / static_cast<double>(pixels);
}

// The share of the picture's middle covered by strong colours: where the camera rests on the
// hero, his figure (clothes, skin) stands from a fifth of the height above the centre to a
// twentieth below it, within a tenth of the width on either side. The ground's grey-brown, the
// grid's white and the black around the floor are all weak colours.
double FigureShareAtMiddle(const rothmel::image::image_t& p)
{
    const long width = static_cast<long>(p.info.width), height = static_cast<long>(p.info.height);
    std::size_t figure = 0, pixels = 0;
    for (long y = height / 2 - height / 5; y < height / 2 + height / 20; ++y) {
        for (long x = width / 2 - width / 10; x < width / 2 + width / 10; ++x, ++pixels) {
            const std::size_t i = static_cast<std::size_t>(y * width + x) * 4;
            const int lo = std::min({p.data[i], p.data[i + 1], p.data[i + 2]});
            const int hi = std::max({p.data[i], p.data[i + 1], p.data[i + 2]});
            figure += hi - lo > 64 ? 1 : 0;
        }
    }
    return pixels == 0 ? 0.0 : static_cast<double>(figure) / static_cast<double>(pixels);
}

TEST_P(CavesStage, TheFloorIsEnteredTitledAndShownAroundTheHero)
{
    const caves_floor_t& wanted = GetParam();
    const std::string value = "caves:" + std::to_string(wanted.floor);
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", value}}, value);
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, value, kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return LineHas(home.log_lines(), "battle: floor title"); })) << home.log_bytes();
    // The title band over the floor while the title shows: the picture is not the stage's black.
    EXPECT_TRUE(WaitForPicture(window, 20s, [](const rothmel::image::image_t& p) {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < p.data.size(); i += 4)
            lit += (p.data[i] + p.data[i + 1] + p.data[i + 2]) > 120 ? 1 : 0;
        return lit > 2000;
    })) << "the floor, its actors and the title are drawn";
    ASSERT_TRUE(WaitUntil(90s, [&] { return LineHas(home.log_lines(), "battle: the player has control"); }))
        << home.log_bytes();
    // The picture rests on the hero while the player has control.
    std::this_thread::sleep_for(2s);
    const rothmel::image::image_t rested = WindowPicture(window);
    const std::vector<std::string> lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();

    EXPECT_TRUE(LineHas(lines, "battle: floor " + std::to_string(wanted.floor) + " entered")) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, std::string("battle: floor title ") + wanted.title)) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, "with 1 companions")) << "the companion comes along";
    // The floor's record fills it: enemies, traps and items at least, drawn from the floor's seeds.
    const std::string floor = std::to_string(wanted.floor);
    EXPECT_TRUE(LineHas(lines, "[demo] caves: floor " + floor + " populated: enemies true, traps true")) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, ", items true")) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, "enemies placed on floor " + floor + " (seeds ")) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, "battle: trap 0x")) << home.log_bytes();
    EXPECT_TRUE(LineHas(lines, "battle: item 0x")) << home.log_bytes();
    EXPECT_GT(GroundShare(rested), 0.3) << "the cave's ground fills the picture, not a grid over black";
    ASSERT_EQ(rested.data.size(), static_cast<std::size_t>(rested.info.width) * rested.info.height * 4);
    EXPECT_GT(FigureShareAtMiddle(rested), 0.02) << "the hero's figure is drawn where the camera rests";
    if (wanted.floor == 3) {
        EXPECT_TRUE(LineHas(lines, "[demo] caves: framing the boss true")) << home.log_bytes();
        EXPECT_TRUE(LineHas(lines, "[demo] caves: back to the hero true")) << home.log_bytes();
    }
    EXPECT_FALSE(LineHas(lines, "[demo] caves: the battle is released")) << "the battle runs until it ends";
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Floors, CavesStage,
                         ::testing::Values(caves_floor_t{1, "Lantern Caves  1F"}, caves_floor_t{2, "Lantern Caves  2F"},
                                           caves_floor_t{3, "Lantern Caves  3F  The Warden's hall"}),
                         [](const auto& info) { return "floor" + std::to_string(info.param.floor); });

}  // namespace
