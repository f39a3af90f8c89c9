// The demo data as the running game reads it: the cursor table and its sheet pictures load
// without an error line in the debug log, and the start script shows the cave entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/game_run.h"
#include "platform/image/image.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A missing table is logged as "File not found." with its path; a picture the cursor cannot load
// as "File not found." or an error line naming its "bmp\" path.
bool IsCursorError(const std::string& line)
{
    if (Contains(line, "mainCursor")) return true;
    return Contains(line, "bmp\\") && (Contains(line, "not found") || Contains(line, "Error") || Contains(line, "error"));
}

TEST(DemoContent, ShortRunLogsNoCursorTableOrPictureError)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "60"}}, "cursor");
    const exit_t end = game.wait(60s);
    ASSERT_EQ(end.code, 0) << game.output();
    const auto lines = home.log_lines();
    // The log reaches the frames: the cursor is applied at the first of them.
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return Contains(l, "[Input]"); }))
        << game.output();
    for (const std::string& line : lines) EXPECT_FALSE(IsCursorError(line)) << line;
}

// Each start resets the store, then the start script fills the bag, lists it and stores it all.
TEST(DemoContent, StartScriptFillsTheBagAndTheStorage)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_QUIT_AFTER_FRAMES", "30"}}, "bag");
    const exit_t end = game.wait(60s);
    ASSERT_EQ(end.code, 0) << game.output();
    const auto lines = home.log_lines();
    const auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return Contains(l, text); });
    };
    EXPECT_TRUE(logged("[demo] bag 1: 0x00000101 x3")) << game.output();
    EXPECT_TRUE(logged("[demo] bag holds 4 entries"));
    EXPECT_TRUE(logged("[demo] store all: check 0, moved true"));
    EXPECT_TRUE(logged("[demo] storage 4: 0x00000101 x3"));
}

// The first screenshot the game saves, decoded.
rothmel::image::image_t Screenshot(const game_home_t& home)
{
    std::filesystem::path made;
    WaitUntil(10s, [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(home.screenshots(), error))
            if (entry.path().extension() == ".png") made = entry.path();
        return !made.empty();
    });
    rothmel::image::image_t picture;
    std::ifstream in(made, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_TRUE(rothmel::image::DecodeImage(bytes.data(), bytes.size(), picture, error)) << error << " " << made;
    return picture;
}

// Blue, green, red of the pixel at a place given in the logical 1280 x 720 screen.
std::array<int, 3> PixelAt(const rothmel::image::image_t& picture, int x, int y)
{
    const std::size_t px = std::size_t(x) * picture.info.width / 1280;
    const std::size_t py = std::size_t(y) * picture.info.height / 720;
    const std::uint8_t* bgra = &picture.data[(py * picture.info.width + px) * 4];
    return {bgra[0], bgra[1], bgra[2]};
}

TEST(DemoContent, StartScriptShowsTheCaveEntranceUnderABand)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "entrance");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    WaitUntil(60s, [&] {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return Contains(l, "[demo] start: entered at label idle"); });
    });
    // The iris takes 2.5 s of game time from the start; the opening, called at "idle", types its
    // first page meanwhile, which makes the frames of a sanitised build slower.
    std::this_thread::sleep_for(4s);
    SendKeys(window, "F12");
    const auto picture = Screenshot(home);
    SendKeys(window, "alt+F4");
    game.wait(60s);
    ASSERT_GT(picture.info.width, 0u);
    const auto flame = PixelAt(picture, 403, 292);
    EXPECT_GT(flame[2], 200) << "the left torch's flame";
    // Left of the heroine, who stands in the middle of the mouth once the opening begins.
    const auto cave = PixelAt(picture, 460, 420);
    EXPECT_LT(cave[0] + cave[1] + cave[2], 60) << "the dark cave mouth";
    const auto band = PixelAt(picture, 640, 40);
    EXPECT_GT(band[0], band[2] + 20) << "the night-sky band is blue";
    const auto sky = PixelAt(picture, 100, 200);
    EXPECT_GT(sky[0] + sky[1] + sky[2], 30) << "the sky is not black";
}

}  // namespace

namespace {

// The game window's client point for a point of the logical 1280 x 720 screen.
std::pair<int, int> WindowPoint(const std::string& window, int x, int y)
{
    int width = 1280, height = 720;
    std::sscanf(WindowSize(window).c_str(), "%dx%d", &width, &height);
    return {x * width / 1280, y * height / 720};
}

// Repeats the player's input until the log shows the line: a press may only finish the typing
// of a page on a slow frame.
template <class Logged, class Input>
bool RepeatUntilLogged(Logged logged, const char* what, Input input)
{
    for (int attempt = 0; attempt < 10 && !logged(what); ++attempt) {
        input();
        WaitUntil(2s, [&] { return logged(what); });
    }
    return logged(what);
}

// After the prologue the opening's pages type out in the message frame over the entrance: the
// frame's rule, the button bar, the speaker's name and the page's words show. Right-click hides
// the windows and brings them back, a click and Enter end a page, Ctrl skips to the choice, the
// second item is chosen, AUTO shows on the indicator and ends the reply page, and the opening
// offers the lantern without a script error.
TEST(DemoContent, TheOpeningShowsItsPagesInTheFrame)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "opening");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    auto logged = [&](const char* what) {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return Contains(l, what); });
    };
    ASSERT_TRUE(WaitUntil(60s, [&] { return logged("[demo] opening: entered at label top"); })) << game.output();
    std::this_thread::sleep_for(2s);
    SendKeys(window, "F12");
    const auto picture = Screenshot(home);
    ASSERT_GT(picture.info.width, 0u);
    // The frame's rule across the middle, 187 pixels above the bottom.
    const auto rule = PixelAt(picture, 640, 533);
    EXPECT_GT(rule[2] + rule[1], 250) << "the frame's rule";
    // The bar's buttons at the bottom right: each a dark box with a light mark.
    std::size_t light = 0;
    for (int x = 760; x < 1270; ++x)
        for (int y = 692; y < 710; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[0] + p[1] + p[2] > 450) ++light;
        }
    EXPECT_GT(light, 40u) << "the buttons' marks";
    // The page's words in the text area.
    std::size_t words = 0;
    for (int x = 280; x < 1000; ++x)
        for (int y = 570; y < 680; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[0] + p[1] + p[2] > 600) ++words;
        }
    EXPECT_GT(words, 100u) << "the page's words";
    // The first page's speaker, "Ribane" in her warm white, on the name line above the words.
    std::size_t name = 0;
    for (int x = 250; x < 420; ++x)
        for (int y = 545; y < 595; ++y) {
            const auto p = PixelAt(picture, x, y);
            if (p[2] > 220 && p[1] > 190 && p[0] + 30 < p[2]) ++name;
        }
    EXPECT_GT(name, 60u) << "the speaker's name";
    const auto [pageX, pageY] = WindowPoint(window, 640, 620);
    MovePointer(window, pageX, pageY);
    EXPECT_TRUE(RepeatUntilLogged(logged, "the player hides the message windows", [&] { ClickPointer(window, 3); }));
    EXPECT_TRUE(RepeatUntilLogged(logged, "the player shows the message windows", [&] { ClickPointer(window, 3); }));
    EXPECT_TRUE(RepeatUntilLogged(logged, "[demo] opening: page 2", [&] { ClickPointer(window, 1); }));
    EXPECT_TRUE(RepeatUntilLogged(logged, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));
    HoldKey(window, "Control_L", true);
    EXPECT_TRUE(WaitUntil(30s, [&] { return logged("[demo] opening: asks how to go on"); })) << "Ctrl skips to the choice";
    HoldKey(window, "Control_L", false);
    EXPECT_TRUE(RepeatUntilLogged(logged, "[demo] opening: chose", [&] { PressKeysSlowly(window, {"Down", "Return"}); }));
    EXPECT_TRUE(logged("[demo] opening: chose 1"));
    const auto [autoX, autoY] = WindowPoint(window, 848, 700);
    MovePointer(window, autoX, autoY);
    EXPECT_TRUE(RepeatUntilLogged(logged, "shows AUTO", [&] { ClickPointer(window, 1); }));
    EXPECT_TRUE(WaitUntil(30s, [&] { return logged("[demo] opening: 3 pages read"); }));
    SendKeys(window, "alt+F4");
    game.wait(60s);
    const auto lines = home.log_lines();
    for (const std::string& line : lines) EXPECT_FALSE(Contains(line, "SCRIPT")) << line;
    if (HasFailure())
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

}  // namespace
