// The field markers of the test stage (ROTHMEL_TEST_STAGE=effects:markers): the five markers
// stand around the ring in the running game, moved and sized every frame by the stage; switched
// off, their particles die away and the ground shows bare; switched on again, they come back.
// No effect logs an error on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/effect_showcase_checks.h"
#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

std::size_t MarkerStageCount(const std::vector<std::string>& lines, const std::string& what)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; }));
}

// Pixels of the picture that are neither the bare ground (its most common colour) nor the black
// beyond it: shadows, rings, crosses, smoke, dust and bubbles alike.
std::size_t MarkerStageForeignPixels(const rothmel::image::image_t& picture)
{
    std::map<std::uint32_t, std::size_t> colours;
    const auto colourAt = [&](std::size_t at) {
        return (std::uint32_t(picture.data[at]) << 16) | (std::uint32_t(picture.data[at + 1]) << 8) | picture.data[at + 2];
    };
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4)
        if (colourAt(at) > 0x101010u) ++colours[colourAt(at)];
    if (colours.empty()) return 0;
    const std::uint32_t ground =
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    std::size_t foreign = 0;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4) {
        int away = 0, sum = 0;
        for (int c = 0; c < 3; ++c) {
            const int channel = picture.data[at + c];
            away = std::max(away, std::abs(channel - int((ground >> (16 - 8 * c)) & 0xFFu)));
            sum += channel;
        }
        if (away > 16 && sum > 48) ++foreign;
    }
    return foreign;
}

// The most marker pixels over a few pictures taken now.
std::size_t MarkerStagePixels(const game_home_t& home, const std::string& window, int shots)
{
    std::size_t most = 0;
    for (int shot = 0; shot < shots; ++shot) most = std::max(most, MarkerStageForeignPixels(Decode(ShootNow(home, window))));
    return most;
}

TEST(MarkerStage, TheFiveMarkersShowSwitchOffAndComeBack)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:markers"}}, "markers");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:markers", 90s)) << home.log_bytes();
    for (const char* name : {"CCircleTrap", "CTwinkle", "CSmokeTest", "CEncount", "CMagicBarrier"})
        EXPECT_TRUE(ShowcaseLogged(home.log_lines(), std::string("effect marker ") + name)) << name;
    const std::size_t on = MarkerStagePixels(home, window, 3);
    ASSERT_TRUE(WaitUntil(60s, [&] { return MarkerStageCount(home.log_lines(), "effect markers off") >= 1; }))
        << home.log_bytes();
    // Switched off, the particles die away over a while; switched on, they come back.
    WaitForPicture(window, 30s, [&](const rothmel::image::image_t& p) { return MarkerStageForeignPixels(p) * 20 < on; });
    const std::size_t off = MarkerStagePixels(home, window, 1);
    ASSERT_TRUE(WaitUntil(60s, [&] { return MarkerStageCount(home.log_lines(), "effect markers on") >= 1; }))
        << home.log_bytes();
    WaitForPicture(window, 30s, [](const rothmel::image::image_t& p) { return MarkerStageForeignPixels(p) > 2000; });
    const std::size_t again = MarkerStagePixels(home, window, 3);
    const auto lines = home.log_lines();
    // The stage deletes its markers before the effect table is cleared: a clean end, no double free.
    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    ExpectNoEffectErrors(lines);
    EXPECT_GT(on, 2000u) << on;
    EXPECT_LT(off * 20, on) << on << " " << off;
    EXPECT_GT(again, 2000u) << again << " " << off;
}

}  // namespace
