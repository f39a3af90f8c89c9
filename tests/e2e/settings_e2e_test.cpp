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
constexpr int kSliderY = 133;
constexpr int kSoundTabX = 30;
constexpr int kTabRowY = 20;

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
        MovePointer(dialog, kSoundTabX, kTabRowY);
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

}  // namespace
