// The cave room on the test stage (ROTHMEL_TEST_STAGE=field): the hero and the walker stand in
// it as field models, the run logs no definition, effect or model error, and a screenshot shows
// the cave lit, brighter around the lantern than on the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Measures brightness in pictures that hold four bytes a pixel, blue first. The helpers reduce a
// picture to a mean or to a share of lit pixels, and search the log for error words and for the
// lantern's place. The test polls the window until more than half of it is lit, then takes one
// screenshot and one copy of the log, closes the game and judges those two. The logged lantern
// position ties them together, as it says where in the screenshot to look for the light.
double Brightness(const std::uint8_t* bgra) { return (bgra[0] + bgra[1] + bgra[2]) / 3.0; }

// The mean brightness of the pixels within the radius of (cx, cy), or of the whole picture.
double MeanBrightness(const rothmel::image::image_t& picture, int cx, int cy, int radius)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (std::uint32_t y = 0; y < picture.info.height; ++y) {
        for (std::uint32_t x = 0; x < picture.info.width; ++x) {
            const int dx = static_cast<int>(x) - cx;
            const int dy = static_cast<int>(y) - cy;
            // A radius of 0 turns the circle off and cx and cy no longer matter. With radius 12, a
            // pixel 12 to the right still counts (144 is not above 144), while one 9 across and 8
            // down (145) is left out.
            if (radius > 0 && dx * dx + dy * dy > radius * radius) continue;
            sum += Brightness(&picture.data[(std::size_t(y) * picture.info.width + x) * 4]);
            ++count;
        }
    }
    // A circle wholly outside the picture, or an empty picture, leaves count at 0; the answer is
    // then 0 instead of a division by zero.
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// The share of pixels brighter than black's neighbourhood.
double LitShare(const rothmel::image::image_t& picture)
{
    std::size_t lit = 0;
    const std::size_t pixels = picture.data.size() / 4;
    for (std::size_t at = 0; at + 4 <= picture.data.size(); at += 4)
        if (Brightness(&picture.data[at]) > 12.0) ++lit;
    return pixels == 0 ? 0.0 : static_cast<double>(lit) / static_cast<double>(pixels);
}

bool IsFieldError(const std::string& line)
{
    // Plain substrings, so a line that merely mentions an .fx file counts as an error too.
    for (const char* word : {"CXFileExtend: error", "CFieldExtend: error", "PrepareFieldTargets: error",
                             "could not be loaded", "D3DXCreateEffect", "D3DShader", "D3DObject", "D3DMesh", ".x(",
                             ".fx"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

// The last lantern position the stage logged.
bool LanternAt(const std::vector<std::string>& lines, int& x, int& y)
{
    // Later lines overwrite earlier ones. The caller may use x and y only when this returns true.
    bool found = false;
    for (const std::string& line : lines)
        if (std::sscanf(line.c_str(), "TestStage: lantern at %d %d", &x, &y) == 2) found = true;
    return found;
}

TEST(FieldStage, TheCaveIsDrawnLitAndBrighterAtTheLantern)
{
    // Declared before the game and so destroyed after it: the process is gone before its folder is
    // removed.
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "field"}}, "field");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "field", 60s)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] {
        const auto lines = home.log_lines();
        return std::find(lines.begin(), lines.end(), "TestStage: the field \"cave_room\" is drawn") != lines.end();
    })) << home.log_bytes();
    EXPECT_TRUE(WaitForPicture(window, 60s, [](const rothmel::image::image_t& p) { return LitShare(p) > 0.5; }))
        << "the window shows the cave lit";
    const auto shot = ShootNow(home, window);
    const auto lines = home.log_lines();
    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(60s);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    ASSERT_FALSE(shot.empty()) << game.output();
    for (const auto& line : lines) EXPECT_FALSE(IsFieldError(line)) << line;
    EXPECT_EQ(MissingOrFailedLines(lines), std::vector<std::string>{});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TestStage: the hero and the walker stand in the field"), lines.end())
        << home.log_bytes();
    const auto picture = Decode(shot);
    EXPECT_GT(LitShare(picture), 0.5) << "the cave is not black";
    int x = 0;
    int y = 0;
    ASSERT_TRUE(LanternAt(lines, x, y)) << home.log_bytes();
    // Off the picture the circle would hold no pixels and its mean would be 0, so the position is
    // checked before it is used.
    ASSERT_TRUE(x > 0 && y > 0 && x < static_cast<int>(picture.info.width) && y < static_cast<int>(picture.info.height))
        << x << " " << y;
    const double whole = MeanBrightness(picture, 0, 0, 0);
    const double lantern = MeanBrightness(picture, x, y, 12);
    // The margin is 30 on a scale of 0 to 255. The whole includes the lantern's own pixels.
    EXPECT_GT(lantern, whole + 30.0) << "around the lantern " << lantern << ", on the whole " << whole;
}

}  // namespace
