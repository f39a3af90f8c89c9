// The camp's options with the player's keys: Camp > Options > Keys lists the keyboard's commands;
// choosing the first (confirm) and pressing K binds K to it, the list shows it, the key file is
// saved at once, and after a restart the list still shows K.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kOptionsCampOpened = "[demo] camp: camp opened true";
constexpr const char* kListOfKeyboard = "Camp: key list of device 1 with 32 commands; command 2 on ";
constexpr const char* kListWithK = "Camp: key list of device 1 with 32 commands; command 2 on K";

bool OptionsLogged(const game_home_t& home, const char* what) { return CountLogged(home, what) > 0; }

// From the camp's command menu: Options (the second command), then Keys (its first row).
bool OpenOptionsKeyList(const game_home_t& home, const std::string& window)
{
    if (!WaitUntil(60s, [&] { return OptionsLogged(home, "Camp: command menu with 5 commands"); })) return false;
    if (!RepeatUntilLogged(home, "Camp: options menu", [&] { PressKeysSlowly(window, {"Down", "Return"}); })) return false;
    return RepeatUntilLogged(home, "Camp: key list of device 1", [&] { PressKeysSlowly(window, {"Return"}); });
}

TEST(CampOptions, AKeyBoundInTheKeyConfigurationIsSavedAndKeptAfterARestart)
{
    game_home_t home;
    const std::filesystem::path keys = home.writable() / "save" / "save910.dat";
    {
        game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:camp"}}, "camp-keys");
        const std::string window = WaitForGameWindow(kStartLimit);
        ASSERT_FALSE(window.empty()) << game.output();
        ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return OptionsLogged(home, kOptionsCampOpened); })) << home.log_bytes();
        MovePointer(window, 5, 700);
        ASSERT_TRUE(OpenOptionsKeyList(home, window)) << home.log_bytes();
        EXPECT_TRUE(OptionsLogged(home, kListOfKeyboard)) << home.log_bytes();
        EXPECT_FALSE(OptionsLogged(home, kListWithK)) << "confirm is on its default key";
        EXPECT_FALSE(std::filesystem::exists(keys)) << "nothing changed yet";

        PressKeysSlowly(window, {"Return"});
        ASSERT_TRUE(RepeatUntilLogged(home, "Camp: command 2 takes the key K", [&] { PressKeysSlowly(window, {"k"}); }))
            << home.log_bytes();
        EXPECT_TRUE(WaitUntil(10s, [&] { return OptionsLogged(home, kListWithK); })) << "the list shows the new key";
        EXPECT_TRUE(std::filesystem::exists(keys)) << "saved at once";

        CloseAndConfirmQuit(game, window);
        EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
    }
    // The log starts empty with each run.
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:camp"}}, "camp-keys-again");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return OptionsLogged(home, kOptionsCampOpened); })) << home.log_bytes();
    MovePointer(window, 5, 700);
    ASSERT_TRUE(OpenOptionsKeyList(home, window)) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return OptionsLogged(home, kListWithK); })) << home.log_bytes();
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

}  // namespace
