// The battle options with the player's keys and pointer: Camp > Options > Battle options switches
// an option from its default and writes it to the settings file at once; F10 opens the settings
// dialog on its page with the battle options, and switching the option back there stores its
// default when the dialog closes, as a value now exists. Nothing the player left alone is written.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace battle_options_e2e {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The check boxes of the other page in the dialog's pixels: dialog units (157, 137) for skipping
// (1336) and (157, 151) for the unit information (1337), at 1.75 and 1.875 pixels each from (4, 41).
constexpr int kBoxX = 279, kSkipBoxY = 298, kUnitInfoBoxY = 324;

// The first two battle options, switched from their defaults (skipping off, unit information
// shown), as the camp logs them.
struct switched_t {
    const char16_t* name;
    int box_y;
    std::uint32_t camp_value;
};
constexpr switched_t kSkipping{u"BtlSkipEnable", kSkipBoxY, 1};
constexpr switched_t kUnitInfo{u"BtlTextVisible", kUnitInfoBoxY, 0};

// The keys once, then the log line once more than before.
bool PressUntilLogged(const game_home_t& home, const std::string& window, const char* line, const std::vector<std::string>& keys)
{
    const std::size_t before = CountLogged(home, line);
    PressKeysSlowly(window, keys);
    return WaitUntil(30s, [&] { return CountLogged(home, line) > before; });
}

TEST(BattleOptions, TheCampSwitchesThemAtOnceAndTheSettingsPageShowsAndStoresThem)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:camp"}}, "battle-options");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "Camp: command menu with 5 commands") > 0; }))
        << home.log_bytes();
    MovePointer(window, 5, 700);

    // Options (the second command), Battle options (its second row), then Return on the option
    // the cursor rests on (the menu's first, or the one beside the pointer the options moved).
    ASSERT_TRUE(RepeatUntilLogged(home, "Camp: options menu", [&] { PressKeysSlowly(window, {"Down", "Return"}); }))
        << home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: sound se001", {"Down", "Return"})) << home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: battle options:", {"Return"})) << home.log_bytes();
    const switched_t& option = CountLogged(home, "Camp: battle options: BtlSkipEnable 1") > 0 ? kSkipping : kUnitInfo;
    const switched_t& other = &option == &kSkipping ? kUnitInfo : kSkipping;
    EXPECT_TRUE(WaitUntil(10s, [&] { return home.main_setting(option.name) == option.camp_value; })) << "written at once";
    EXPECT_FALSE(home.main_setting(other.name).has_value()) << "a default never written stays unwritten";

    // F10: the settings dialog on the page with the battle options.
    ASSERT_TRUE(SendKeys(window, "F10"));
    const std::string dialog = WaitForWindowNamed("Settings", 30s);
    ASSERT_FALSE(dialog.empty()) << "F10 opened no settings dialog\n" << game.output();
    ASSERT_TRUE(WaitUntil(10s, [&] { return !WindowPixels(dialog).rgb.empty(); }));
    std::this_thread::sleep_for(1000ms);
    const window_pixels_t checked = WindowPixels(dialog);
    MovePointer(dialog, kBoxX, option.box_y);
    ClickPointer(dialog, 1);
    EXPECT_TRUE(WaitUntil(10s, [&] { return WindowPixels(dialog).rgb != checked.rgb; })) << "the check box is there";
    ASSERT_TRUE(SendKeys(dialog, "Return"));
    EXPECT_TRUE(WaitUntil(20s, [&] { return home.main_setting(option.name) == 1 - option.camp_value; }))
        << "switched back to its default on the page, stored because a value exists";
    EXPECT_FALSE(home.main_setting(other.name).has_value());
    EXPECT_FALSE(home.main_setting(u"BtlSortMode").has_value());

    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
}

}  // namespace
}  // namespace battle_options_e2e
