// The barn at the entrance, driven by the player's keys: the fourth row of the entrance's choice
// opens it; Youriki lists the companion with its sheet in the balloon (its green labels drawn at
// the bottom of the screen); its first rank is bought from the purse (300 of the start's 1000),
// the growth report tells what the companion learnt, and Escape leads back to the choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kBarnOffered = "[demo] start: offers the entrance's facilities";

bool BarnLogged(const game_home_t& home, const char* what) { return CountLogged(home, what) > 0; }

// Pixels of the sheet's green labels (0x3f7f3f, softened at their edges) in the lower third of a
// 1280 x 720 window, where the balloon stands.
std::size_t SheetLabelPixels(const window_pixels_t& pixels)
{
    std::size_t count = 0;
    for (int y = pixels.height * 2 / 3; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)];
            const int r = static_cast<int>((rgb >> 16) & 0xff), g = static_cast<int>((rgb >> 8) & 0xff), b = static_cast<int>(rgb & 0xff);
            if (std::abs(r - 0x3f) < 24 && std::abs(g - 0x7f) < 24 && std::abs(b - 0x3f) < 24) ++count;
        }
    return count;
}

// The end of the game's log as text, for a failure's message (the log is UTF-16).
std::string LogTail(const game_home_t& home)
{
    std::string text = home.log_bytes();
    std::erase(text, '\0');
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

// The keys once, then the log line once more than before.
bool PressUntilLogged(const game_home_t& home, const std::string& window, const char* line, const std::vector<std::string>& keys)
{
    const std::size_t before = CountLogged(home, line);
    PressKeysSlowly(window, keys);
    return WaitUntil(30s, [&] { return CountLogged(home, line) > before; });
}

TEST(CampBarn, TheCompanionsFirstYourikiRankIsBoughtAndReported)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-barn");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "camp:choice", kStartLimit)) << LogTail(home);
    ASSERT_TRUE(WaitUntil(60s, [&] { return BarnLogged(home, kBarnOffered); })) << LogTail(home);
    MovePointer(window, 5, 700);

    // Camp, Shop, Storage, Delivery, Refinery, Barn: the barn's commands are Build up, Youkon,
    // Youriki, Records, Close.
    ASSERT_TRUE(PressUntilLogged(home, window, "[demo] camp: barn opened true", {"Down", "Down", "Down", "Down", "Down", "Return"}))
        << LogTail(home);
    ASSERT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: command menu with 5 commands"); })) << LogTail(home);
    const std::size_t green_before = SheetLabelPixels(WindowPixels(window));

    // Youriki: the list opens on the companion, whose sheet fills the balloon.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: list of", {"Down", "Down", "Return"})) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: cursor on item 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return SheetLabelPixels(WindowPixels(window)) > green_before + 60; }, kPicturePoll))
        << "the sheet's labels: " << green_before << " green pixels before";

    // The youriki menu opens on its one open rank; Return buys it.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: youriki rank of 0x01000010 raised to 1, money 700", {"Return", "Return"}))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: growth report for 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(BarnLogged(home, "Learned Weakening Howl.")) << LogTail(home);

    // Escape closes the menus one by one; the choice is offered again.
    const std::size_t offers = CountLogged(home, kBarnOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); }))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kBarnOffered) > offers; })) << LogTail(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

}  // namespace
