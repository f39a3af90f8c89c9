// The camp at the entrance, driven by the player's keys: the start script offers the entrance's
// facilities (ROTHMEL_TEST_STAGE=camp:choice goes there at once instead of after the opening);
// Camp, Shop and Storage each open their command menu over the scene and Escape closes it, the
// script reporting the outcome and offering the choice again; the camp's Save closes it with
// result 1 and the script opens the save screen. The fourth row leads into the caves, whose first
// floor is entered and left again for the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kOffered = "[demo] start: offers the entrance's facilities";

bool Logged(const game_home_t& home, const char* what) { return CountLogged(home, what) > 0; }

// Chooses the facility `downs` rows below the first and waits for its command menu.
bool ChooseFacility(const game_home_t& home, const std::string& window, int downs, const char* opened)
{
    std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
    keys.push_back("Return");
    if (!WaitUntil(60s, [&] { return Logged(home, kOffered); })) return false;
    const std::size_t menus = CountLogged(home, "Camp: command menu with");
    PressKeysSlowly(window, keys);
    return WaitUntil(30s, [&] { return Logged(home, opened) && CountLogged(home, "Camp: command menu with") > menus; });
}

// Escape closes the command menu, which ends the camp; the script reports and asks again.
bool CloseWithEscape(const game_home_t& home, const std::string& window)
{
    const std::size_t offers = CountLogged(home, kOffered);
    if (!RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); })) return false;
    return WaitUntil(30s, [&] { return CountLogged(home, kOffered) > offers; });
}

TEST(CampScene, EachFacilityOpensFromTheEntranceChoiceAndCloses)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-choice");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "camp:choice", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(60s, [&] { return Logged(home, kOffered); })) << home.log_bytes();
    MovePointer(window, 5, 700);
    const std::size_t before = MenuCyanPixels(window);

    ASSERT_TRUE(ChooseFacility(home, window, 0, "[demo] camp: camp opened true")) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "Camp: command menu with 5 commands")) << "Belongings, Options, Save, Load, Close";
    EXPECT_TRUE(CloseWithEscape(home, window)) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "[demo] camp: Result 0"));

    ASSERT_TRUE(ChooseFacility(home, window, 1, "[demo] camp: shop opened true")) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "Camp: command menu with 4 commands")) << "Buy, Sell, Belongings, Close";
    EXPECT_TRUE(CloseWithEscape(home, window)) << home.log_bytes();

    ASSERT_TRUE(ChooseFacility(home, window, 2, "[demo] camp: storage opened true")) << home.log_bytes();
    EXPECT_TRUE(CloseWithEscape(home, window)) << home.log_bytes();
    EXPECT_EQ(CountLogged(home, "[demo] camp: Result 0"), 3u);

    // The camp's Save (the third command) closes it; the script opens the save screen, whose
    // light cyan shows over the scene.
    ASSERT_TRUE(ChooseFacility(home, window, 0, "[demo] camp: camp opened true")) << home.log_bytes();
    const std::size_t offers = CountLogged(home, kOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] camp: Result 1", [&] { PressKeysSlowly(window, {"Down", "Down", "Return"}); }))
        << home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(home, "[demo] camp: save menu true"); })) << home.log_bytes();
    EXPECT_TRUE(WaitForMoreMenuCyan(window, before, 30s)) << "the save screen is drawn";
    EXPECT_GT(CountLogged(home, kOffered), offers) << "the choice is offered again under the save screen";

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

// The middle height of the choice's highlight, its strong blue bar; -1 while none is drawn.
double HighlightHeight(const std::string& window)
{
    const window_pixels_t pixels = WindowPixels(window);
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < pixels.rgb.size(); ++at) {
        const int r = int(pixels.rgb[at] >> 16 & 0xFF), b = int(pixels.rgb[at] & 0xFF);
        if (b >= 120 && b - r >= 80 && r < 80) {
            sum += static_cast<double>(at / static_cast<std::size_t>(pixels.width));
            ++count;
        }
    }
    return count > 200 ? sum / static_cast<double>(count) : -1;
}

// Moves the choice's cursor one row down: the choice takes keys only once it has come in, so Down
// is pressed again until the highlight is seen lower.
bool MoveChoiceDown(const std::string& window)
{
    double from = -1;
    if (!WaitUntil(30s, [&] { return (from = HighlightHeight(window)) >= 0; })) return false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        PressKeysSlowly(window, {"Down"});
        if (WaitUntil(2s, [&] { return HighlightHeight(window) > from + 10; }, 100ms)) return true;
    }
    return false;
}

TEST(CampScene, IntoTheCavesEntersTheFirstFloorAndTheChoiceComesBack)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-caves");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(60s, [&] { return Logged(home, kOffered); })) << home.log_bytes();
    MovePointer(window, 5, 700);
    const std::size_t offers = CountLogged(home, kOffered);
    for (int row = 1; row <= 3; ++row) ASSERT_TRUE(MoveChoiceDown(window)) << "row " << row;
    PressKeysSlowly(window, {"Return"});
    ASSERT_TRUE(WaitUntil(60s, [&] { return Logged(home, "[demo] caves: entering "); })) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(120s, [&] { return Logged(home, "[demo] caves: the battle is released"); })) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kOffered) > offers; })) << "the choice comes back";

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

}  // namespace
