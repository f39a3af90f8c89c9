// The effect showcase of the test stage (ROTHMEL_TEST_STAGE=effects:core): every show starts in
// turn, the effects light up the dark stage in the screenshots, and no effect texture fails to
// load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Matches a substring, so the caller can leave out whatever prefix a log line carries.
bool Logged(const std::vector<std::string>& lines, const std::string& what)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

// Counts near-white pixels: the first three bytes of four must sum to more than 600 of 765.
// 255+255+0 gives 510 and does not count, nor does 200+200+200, exactly 600.
std::size_t BrightPixels(const rothmel::image::image_t& picture)
{
    std::size_t bright = 0;
    // The bound skips a cut-off last pixel, and empty data gives 0.
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4)
        if (picture.data[at] + picture.data[at + 1] + picture.data[at + 2] > 600) ++bright;
    return bright;
}

TEST(EffectStage, TheShowcasePlaysEveryEffect)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "effects:core"}}, "effects");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "effects:core", 90s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return Logged(home.log_lines(), "effect showcase billboard burst"); }))
        << home.log_bytes();
    std::size_t brightest = 0;
    // Keeps the best of six shots rather than their sum, so a shot taken at a dim moment does no
    // harm.
    for (int shot = 0; shot < 6; ++shot) brightest = std::max(brightest, BrightPixels(Decode(ShootNow(home, window))));
    ASSERT_TRUE(WaitUntil(120s, [&] { return Logged(home.log_lines(), "effect showcase effect light"); }))
        << home.log_bytes();
    // Copied before the quit, so the checks below see nothing logged while closing; a show that
    // starts after this copy counts as missing.
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    for (const char* show : {"tube rings", "shattering dome", "afterimage trail", "sheet explosion", "bolt", "beam", "thunder ball",
                             "screen flash"})
        EXPECT_TRUE(Logged(lines, std::string("effect showcase ") + show)) << show;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("effect texture"), std::string::npos) << line;
        EXPECT_EQ(line.find("effect mesh"), std::string::npos) << line;
    }
    // One shot alone must hold more than 50 such pixels.
    EXPECT_GT(brightest, 50u) << "the effects light up the stage";
}

}  // namespace
