// The start-up launcher in the real program: its information page shows the local page (the page
// title it logs is the page's heading) and a click on Start opens the game.
#include <gtest/gtest.h>

#include "e2e/game_run.h"

namespace {

using namespace e2e;

// The start button's centre in the launcher's pixels (its template place scaled by the dialog
// units' pixel size).
constexpr int kStartX = 562;
constexpr int kStartY = 474;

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

TEST(Launcher, CancelEndsTheProgramBeforeAnyGameWindow)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_LAUNCHER", "cancel"}}, "launcher-cancel");
    const exit_t end = game.wait(kStartLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(CountLogged(home, "[Direct3D]"), 0u) << "no device was made";
}

}  // namespace
