// The settings dialog in the running game: the window menu's Config entry opens it, the player
// drags the music slider, and the music level and the settings file follow.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/game_run.h"

namespace {

using namespace e2e;

// The music slider's row on the sound page, in the dialog's pixels: the page lies below the
// tab row, the slider spans 175 pixels from x 255.
constexpr int kSliderLeft = 255;
constexpr int kSliderWidth = 175;
constexpr int kSliderY = 147;
constexpr int kSoundTabX = 30;
constexpr int kDialogTabRowY = 20;

// Pixels of the menu's frame colour that show it open.
constexpr std::size_t kMenuFramePixels = 200;

// Tries an input a few times until it shows its effect.
template <class Attempt>
bool RepeatUntil(Attempt attempt)
{
    for (int i = 0; i < 4; ++i)
        if (attempt()) return true;
    return false;
}

// The music level of the last "[Config] sound levels" line, or -1.
int LoggedMusicLevel(const std::vector<std::string>& lines)
{
    static const std::regex pattern(R"(\[Config\] sound levels: music (\d+),)");
    int level = -1;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            level = std::stoi(match[1]);
    }
    return level;
}

TEST(SettingsDialog, TheConfigMenuOpensItAndTheMusicSliderSetsTheLevelAndTheFile)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "settings");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(ChooseNewGame(home, window)) << game.output();
    WaitUntil(kStartLimit, [&home] {
        const auto lines = home.log_lines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("[demo] opening: entered") != std::string::npos; });
    });
    // The top row opens the window menu (the pointer is moved away and back until its frame
    // shows); Config is its third entry. Its cursor starts on the first entry the scene allows
    // and stops at the ends, so Down taken often enough rests on the last, "Settings...",
    // whichever of the entries above it are available.
    const std::size_t scene = WindowMenuFramePixelsNow(window);
    ASSERT_TRUE(RepeatUntil([&] {
        MovePointer(window, 640, 360);
        MovePointer(window, 640, 0);
        return WaitUntil(10s, [&] { return WindowMenuFramePixelsNow(window) > scene + kMenuFramePixels; });
    })) << "the window menu did not open\n" << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Down", "Down", "Return", "Down", "Down", "Down", "Down", "Down", "Return"}));
    const std::string dialog = WaitForWindowNamed("Settings", 30s);
    ASSERT_FALSE(dialog.empty()) << "the Config menu opened no settings dialog\n" << game.output();
    // Settings... opens the system page; the sound page is the first tab. The click counts once
    // the page shown changes.
    ASSERT_TRUE(WaitUntil(10s, [&] { return !WindowPixels(dialog).rgb.empty(); }));
    ASSERT_TRUE(RepeatUntil([&] {
        const window_pixels_t systemPage = WindowPixels(dialog);
        MovePointer(dialog, kSoundTabX, kDialogTabRowY);
        ClickPointer(dialog, 1);
        return WaitUntil(5s, [&] { return WindowPixels(dialog).rgb != systemPage.rgb; });
    })) << "the sound tab did not open";

    const int from = kSliderLeft + kSliderWidth * 35 / 100;
    const int to = kSliderLeft + kSliderWidth * 80 / 100;
    ASSERT_FALSE(WaitForWindowNamed("Settings", 1s).empty()) << "closed before the drag";
    const window_pixels_t beforeDrag = WindowPixels(dialog);
    ASSERT_TRUE(DragPointer(dialog, from, kSliderY, to, kSliderY));
    ASSERT_TRUE(WaitUntil(10s, [&] { return WindowPixels(dialog).rgb != beforeDrag.rgb; })) << "the slider did not move";
    ASSERT_FALSE(WaitForWindowNamed("Settings", 1s).empty()) << "closed by the drag";
    ASSERT_TRUE(SendKeys(dialog, "Escape"));
    // The press already logs the level under the pointer; the file is written only when the dialog
    // closes, so wait for the stored value rather than for the first logged level.
    ASSERT_TRUE(WaitUntil(20s, [&home] { return home.main_setting(u"MusicVolume").has_value(); })) << home.log_bytes();

    const std::optional<std::uint32_t> stored = home.main_setting(u"MusicVolume");
    ASSERT_TRUE(stored.has_value()) << "the dragged volume was not stored; level " << LoggedMusicLevel(home.log_lines())
                                    << ", master mute " << home.main_setting(u"MasterMute").value_or(9);
    EXPECT_GT(*stored, 60u);
    EXPECT_LE(*stored, 100u);
    // The levels are logged just after the file is written, as the dialog returns.
    EXPECT_TRUE(WaitUntil(10s, [&home] { return LoggedMusicLevel(home.log_lines()) != -1; })) << home.log_bytes();
    EXPECT_EQ(LoggedMusicLevel(home.log_lines()), static_cast<int>(*stored) * 100) << "master 100: the level follows";
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited);
}

// Dark (text or arrow) pixels in a part of the dialog's pixels, right and bottom excluded.
int DarkPixelsIn(const window_pixels_t& pixels, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y < bottom && y < pixels.height; ++y)
        for (int x = left; x < right && x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            if (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 300) ++dark;
        }
    return dark;
}

// The sound page's rows in the dialog's pixels, spread over the room of the background voices'
// row, which the demo has none of: the voices row's "Min" caption, and below it what is left of
// that room.
constexpr int kVoicesMinLeft = 228, kVoicesMinTop = 245, kVoicesMinRight = 256, kVoicesMinBottom = 265;
constexpr int kEmptyRowLeft = 225, kEmptyRowTop = 278, kEmptyRowRight = 470, kEmptyRowBottom = 310;
// The system page's tab, and its drive list's arrow at the right end of the list's box.
constexpr int kSystemTabX = 315;
constexpr int kDriveArrowLeft = 120, kDriveArrowTop = 195, kDriveArrowRight = 145, kDriveArrowBottom = 210;

// Clicks a page's tab until the page shows as the check tells.
template <class Shown>
bool ShowPage(const std::string& dialog, int tabX, Shown shown)
{
    return RepeatUntil([&] {
        MovePointer(dialog, tabX, kDialogTabRowY);
        ClickPointer(dialog, 1);
        return WaitUntil(5s, shown);
    });
}

// Options on the title opens the settings dialog: the sound page shows no captions of a row it
// hides, and the system page's drive list keeps its own width (its arrow shows beside the path).
TEST(SettingsDialog, ItsPagesShowNoCaptionOfAHiddenRowAndNoListOverItsNeighbour)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "settings-layout");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] title: shown") > 0; })) << game.output();
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] title: options", [&] {
        PressKeysSlowly(window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Return"});
    }));
    const std::string dialog = WaitForWindowNamed("Settings", 30s);
    ASSERT_FALSE(dialog.empty()) << "Options opened no settings dialog\n" << game.output();

    const auto soundPage = [&] {
        return DarkPixelsIn(WindowPixels(dialog), kVoicesMinLeft, kVoicesMinTop, kVoicesMinRight, kVoicesMinBottom) > 10;
    };
    ASSERT_TRUE(ShowPage(dialog, kSoundTabX, soundPage)) << "the sound page did not show";
    EXPECT_EQ(DarkPixelsIn(WindowPixels(dialog), kEmptyRowLeft, kEmptyRowTop, kEmptyRowRight, kEmptyRowBottom), 0)
        << "a \"Min\" and \"Max\" without their row";

    const auto arrowShows = [&] {
        return DarkPixelsIn(WindowPixels(dialog), kDriveArrowLeft, kDriveArrowTop, kDriveArrowRight, kDriveArrowBottom) > 10;
    };
    EXPECT_TRUE(ShowPage(dialog, kSystemTabX, arrowShows)) << "the drive list spreads under the path beside it";
    ASSERT_TRUE(SendKeys(dialog, "Escape"));
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited);
}

}  // namespace
