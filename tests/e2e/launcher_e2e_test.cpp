// The start-up launcher in the real program: its information page shows the local page (the page
// title it logs is the page's heading) and a click on Start opens the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "e2e/game_run.h"

namespace {

using namespace e2e;

// The start button's centre in the launcher's pixels (its template place scaled by the dialog
// units' pixel size), and those of Cancel and of "Show the manual" on the same row.
constexpr int kStartX = 562;
constexpr int kStartY = 474;
constexpr int kCancelX = 409;
constexpr int kManualX = 85;
// Points along the tab row right of the first tab, one of which is on the settings tab.
constexpr int kSettingsTabXs[] = {100, 85, 115, 130, 70, 150};
constexpr int kTabRowY = 20;

// A program folder of the test's own: the game and its language record, with none of the files
// the launcher opens beside them.
std::filesystem::path BareProgramFolder(const game_home_t& home)
{
    const std::filesystem::path built(ROTHMEL_GAME_PROGRAM);
    const std::filesystem::path folder = home.root() / "program";
    std::filesystem::create_directories(folder);
    for (const std::filesystem::path& file : {built, built.parent_path() / "localize.json", built.parent_path() / "data.pak"}) {
        std::error_code linked;
        std::filesystem::create_hard_link(file, folder / file.filename(), linked);
        if (linked) std::filesystem::copy_file(file, folder / file.filename());
    }
    return folder / built.filename();
}

bool LauncherPageLogged(const game_home_t& home)
{
    return CountLogged(home, "[Information] Brenmora News") + CountLogged(home, "[Information] ブレンモラ お知らせ") > 0;
}

TEST(Launcher, ShowsTheLocalPageAndStartOpensTheGame)
{
    game_home_t home;
    // An empty value shows the launcher as a player sees it.
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", ""}}, "launcher");
    const std::string launcher = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(launcher.empty()) << game.output();
    EXPECT_TRUE(WaitUntil(kStartLimit, [&home] { return LauncherPageLogged(home); })) << game.output();
    std::string gameWindow;
    for (int attempt = 0; attempt < 20 && gameWindow.empty(); ++attempt) {
        MovePointer(launcher, kStartX, kStartY);
        ClickPointer(launcher, 1);
        gameWindow = WaitForOtherGameWindow({launcher}, std::chrono::seconds(6));
    }
    ASSERT_FALSE(gameWindow.empty()) << "Start did not open the game\n" << game.output();
    EXPECT_TRUE(WaitUntil(std::chrono::seconds(30), [&] { return !VisibleGameWindows().count(launcher); }))
        << "the launcher closed";
}

// Start waits for the data and so cannot hold the focus when the launcher opens; once it is
// usable, Enter presses it (not the "Show the manual" button first in line).
TEST(Launcher, EnterPressesStartOnceTheDataAreReady)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", ""}}, "launcher-enter");
    const std::string launcher = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(launcher.empty()) << game.output();
    EXPECT_TRUE(WaitUntil(kStartLimit, [&home] { return LauncherPageLogged(home); })) << game.output();
    // Enter does nothing while Start still waits for the data: pressed again until it starts.
    std::string gameWindow;
    for (int attempt = 0; attempt < 20 && gameWindow.empty(); ++attempt) {
        PressKeysSlowly(launcher, {"Return"});
        gameWindow = WaitForOtherGameWindow({launcher}, std::chrono::seconds(3));
    }
    EXPECT_FALSE(gameWindow.empty()) << "Enter did not start the game\n" << game.output();
    EXPECT_EQ(CountLogged(home, "Manual: "), 0u) << "Enter opened the manual";
}

// A fresh home has stored no account: the settings tab shows empty account fields and says
// nothing of damaged data; the Cancel button then ends the program before any game window.
TEST(Launcher, TheSettingsTabOfAFreshHomeAndItsCancelButton)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", ""}}, "launcher-settings");
    const std::string launcher = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(launcher.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&home] { return LauncherPageLogged(home); })) << game.output();
    std::this_thread::sleep_for(2s);
    // The news page's picture is taken before any click: the tab may switch before a picture
    // taken after the click could see it happen.
    const rothmel::image::image_t newsPage = WindowPicture(launcher);
    bool opened = false;
    for (int x : kSettingsTabXs) {
        MovePointer(launcher, x, kTabRowY);
        ClickPointer(launcher, 1);
        opened = WaitForPicture(launcher, 6s, [&](const rothmel::image::image_t& now) {
            return DifferingPixels(newsPage, now) > 20000;
        });
        if (opened) break;
    }
    ASSERT_TRUE(opened) << "the settings tab did not open\n" << game.output();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(CountLogged(home, "Stored account"), 0u) << home.log_bytes();
    MovePointer(launcher, kCancelX, kStartY);
    ClickPointer(launcher, 1);
    const exit_t end = game.wait(kStartLimit);
    EXPECT_TRUE(end.exited) << "Cancel did not end the program\n" << game.output();
    EXPECT_EQ(CountLogged(home, "[Direct3D]"), 0u) << "no device was made";
}

// Without the manual beside the program, "Show the manual" tells the player so.
TEST(Launcher, AMissingManualIsToldToThePlayer)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", ""}}, "launcher-manual",
                BareProgramFolder(home));
    const std::string launcher = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(launcher.empty()) << game.output();
    EXPECT_TRUE(WaitUntil(kStartLimit, [&] {
        MovePointer(launcher, kManualX, kStartY);
        ClickPointer(launcher, 1);
        return WaitUntil(5s, [&] { return game.output().find("The manual is missing.") != std::string::npos; });
    })) << game.output();
    game.kill_hard();
}

TEST(Launcher, CancelEndsTheProgramBeforeAnyGameWindow)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", "cancel"}}, "launcher-cancel");
    const exit_t end = game.wait(kStartLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(CountLogged(home, "[Direct3D]"), 0u) << "no device was made";
}

}  // namespace
