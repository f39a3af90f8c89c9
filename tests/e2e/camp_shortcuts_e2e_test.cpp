// The shortcut slots with the player's keys: the herbs taken from storage into the bag, a digit
// key on them in the camp's Belongings opens the register menu with the shortcut viewer beside
// it, listing the other slots; Return puts the herbs in that slot, and the same digit then offers
// only to clear it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace camp_shortcuts_e2e {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kOffered = "[demo] start: offers the entrance's facilities";
constexpr const char* kHerbs = "item 0x00000101";
// The viewer's box in the 1280 x 720 window, right of the Belongings list.
constexpr std::uint32_t kViewerLeft = 770, kViewerTop = 230, kViewerRight = 855, kViewerBottom = 470;

class shortcut_run_t {
public:
    shortcut_run_t() : game_(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-shortcuts") {}

    bool start()
    {
        window = WaitForGameWindow(kStartLimit);
        if (window.empty() || !WaitForStage(home, "camp:choice", kStartLimit)) return false;
        if (!WaitUntil(60s, [&] { return CountLogged(home, kOffered) > 0; })) return false;
        MovePointer(window, 5, 700);
        return true;
    }

    // The facility `downs` rows below the first of the entrance's choice, up to its command menu.
    bool choose_facility(int downs, const char* opened)
    {
        std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
        keys.push_back("Return");
        if (!WaitUntil(60s, [&] { return CountLogged(home, kOffered) > 0; })) return false;
        const std::size_t menus = CountLogged(home, "Camp: command menu with");
        PressKeysSlowly(window, keys);
        return WaitUntil(30s, [&] { return CountLogged(home, opened) > 0 && CountLogged(home, "Camp: command menu with") > menus; });
    }

    // The keys once, then the log line once more than before.
    bool press_until(const std::string& line, const std::vector<std::string>& keys)
    {
        const std::size_t before = CountLogged(home, line.c_str());
        PressKeysSlowly(window, keys);
        return WaitUntil(30s, [&] { return CountLogged(home, line.c_str()) > before; });
    }

    // Down until the newest menu's cursor is on the row, as the camp logs it.
    bool cursor_down_to(const std::string& row)
    {
        for (int press = 0; press < 12; ++press) {
            if (WaitUntil(2s, [&] { return last_cursor() == row; }, 100ms)) return true;
            PressKeysSlowly(window, {"Down"});
        }
        return false;
    }

    void end()
    {
        CloseAndConfirmQuit(game_, window);
        EXPECT_TRUE(game_.wait(kEndLimit).exited) << game_.output();
        EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    }

    game_home_t home;
    std::string window;

private:
    std::string last_cursor() const
    {
        std::string text = home.log_bytes();
        std::erase(text, '\0');
        const std::string prefix = "Camp: cursor on ";
        const std::size_t at = text.rfind(prefix);
        if (at == std::string::npos) return {};
        const std::size_t end = text.find_first_of("\r\n", at);
        return text.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
    }

    game_t game_;
};

TEST(CampShortcuts, ADigitKeyOnTheHerbsInTheBagOpensTheRegisterMenuBesideTheShortcutViewer)
{
    shortcut_run_t run;
    ASSERT_TRUE(run.start()) << run.home.log_bytes();
    // Storage > Withdraw (its second command) takes the herbs, the fourth of what the start put
    // away, into the bag.
    ASSERT_TRUE(run.choose_facility(2, "[demo] camp: storage opened true")) << run.home.log_bytes();
    PressKeysSlowly(run.window, {"Down"});
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(run.cursor_down_to(kHerbs)) << run.home.log_bytes();
    ASSERT_TRUE(run.press_until("Camp: moved 0x00000101", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();

    // Camp > Belongings: the herbs' row, then the 3 key.
    ASSERT_TRUE(run.choose_facility(0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    ASSERT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(run.cursor_down_to(kHerbs)) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    const rothmel::image::image_t before = WindowPicture(run.window);
    EXPECT_TRUE(run.press_until("Camp: register menu for slot 3 with 0x00000101/0 (register 1, clear 0)", {"3"}))
        << run.home.log_bytes();
    EXPECT_EQ(CountLogged(run.home, "Camp: shortcut viewer: 1 (empty), 2 (empty), 4 (empty), 5 (empty), 6 (empty), "
                                    "7 (empty), 8 (empty), 9 (empty), 0 (empty)"),
              1u)
        << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    const rothmel::image::image_t shown = WindowPicture(run.window);
    EXPECT_GT(DifferingPixelsIn(before, shown, kViewerLeft, kViewerTop, kViewerRight, kViewerBottom), 2000u)
        << "the viewer's box is drawn beside the register menu";

    // Return on the register row (the cursor's first place) fills the slot and the list comes
    // back; the same key on the same row now offers only to clear the slot.
    EXPECT_TRUE(run.press_until("Camp: shortcut 3 holds 0x00000101/0", {"Return"})) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    EXPECT_TRUE(run.press_until("Camp: register menu for slot 3 with 0x00000101/0 (register 0, clear 1)", {"3"}))
        << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape", "Escape"})) << run.home.log_bytes();
    run.end();
}

}  // namespace
}  // namespace camp_shortcuts_e2e
