// The camp at the entrance, driven by the player's keys: the start script offers the entrance's
// facilities (ROTHMEL_TEST_STAGE=camp:choice goes there at once instead of after the opening);
// Camp, Shop and Storage each open their command menu over the scene and Escape closes it, the
// script reporting the outcome and offering the choice again; the camp's Save closes it with
// result 1 and the script opens the save screen and waits for it: the keys save on its first
// panel, and only then does the choice come back and take them. A grey command buzzes and explains its refusal in
// a box. In the shop, Buy lists the goods and a chosen quantity is paid from the purse; Sell
// sells from the bag. Storage's Withdraw takes an item into the bag, whose Belongings equip it
// (the shield adds to Guard); the Refinery raises the sword for the whole purse with a white
// flash, its list underlining the value a refine raises on the status panel. On the sword the shop's
// status panel previews what wearing it would change and the captions its price. Delivery hands
// over the start's gift, whose whetstone, used from the bag, raises the sword by three (under the
// cursor it previews the worn sword raised on the panel), and the same camp's Save keeps the raise
// for the title's Load; its first row stores the whole box after a yes. A list opened by keys
// keeps its first row while the
// pointer glides onto it.
// The last row leads into the caves, whose first floor is entered and handed to the player.
// The sword worn, refined and whetted there reads the same figures on the status panel of the
// camp opened over the caves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"
#include "e2e/game_thread.h"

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
    // light cyan shows over the scene, and waits for it: the choice comes back only once the
    // screen is closed, so the keys save and close it and then choose the next facility.
    ASSERT_TRUE(ChooseFacility(home, window, 0, "[demo] camp: camp opened true")) << home.log_bytes();
    const std::size_t offers = CountLogged(home, kOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] camp: Result 1", [&] { PressKeysSlowly(window, {"Down", "Down", "Return"}); }))
        << home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(home, "[demo] camp: save menu true"); })) << home.log_bytes();
    EXPECT_TRUE(WaitForMoreMenuCyan(window, before, 30s)) << "the save screen is drawn";
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(CountLogged(home, kOffered), offers) << "the choice waits while the save screen is open";
    // Return saves on the first panel, the quick slot (empty: no question), and the screen
    // closes behind its "saved" box; the Return that closes the box gives the choice back.
    const std::filesystem::path file = QuickSlotFile(home);
    PressKeysSlowly(window, {"Return"});
    EXPECT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(file); })) << home.log_bytes();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(CountLogged(home, kOffered), offers) << "the choice waits for the saved box";
    PressKeysSlowly(window, {"Return"});
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kOffered) > offers; })) << home.log_bytes();
    ASSERT_TRUE(ChooseFacility(home, window, 1, "[demo] camp: shop opened true")) << home.log_bytes();
    EXPECT_TRUE(CloseWithEscape(home, window)) << home.log_bytes();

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

TEST(CampScene, IntoTheCavesEntersTheFirstFloorAndGivesThePlayerControl)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-caves");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitUntil(60s, [&] { return Logged(home, kOffered); })) << home.log_bytes();
    // The new game's party lines ran before the entrance opened.
    EXPECT_TRUE(Logged(home, "[demo] party: hero present true, level change 2 to 3")) << home.log_bytes();
    EXPECT_TRUE(Logged(home, "[demo] party: youkon 20, the companion's first slot 10")) << home.log_bytes();
    MovePointer(window, 5, 700);
    const std::size_t offers = CountLogged(home, kOffered);
    ASSERT_TRUE(WaitUntil(30s, [&] { return HighlightHeight(window) >= 0; }));
    for (int row = 1; row <= 6; ++row) ASSERT_TRUE(MoveChoiceDown(window)) << "row " << row;
    PressKeysSlowly(window, {"Return"});
    ASSERT_TRUE(WaitUntil(60s, [&] { return Logged(home, "[demo] caves: entering "); })) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(120s, [&] { return Logged(home, "battle: the player has control"); })) << home.log_bytes();
    EXPECT_EQ(offers, CountLogged(home, kOffered)) << "the battle runs until it ends";

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

// A fresh camp opened from the entrance's choice.
class camp_run_t {
public:
    camp_run_t() : game_(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-choice") {}

    // The window once the choice is offered; empty when it never was.
    std::string start()
    {
        window = WaitForGameWindow(kStartLimit);
        if (window.empty() || !WaitForStage(home, "camp:choice", kStartLimit)) return {};
        if (!WaitUntil(60s, [&] { return Logged(home, kOffered); })) return {};
        MovePointer(window, 5, 700);
        return window;
    }

    void end()
    {
        CloseAndConfirmQuit(game_, window);
        const exit_t end = game_.wait(kEndLimit);
        EXPECT_TRUE(end.exited) << game_.output();
        EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
    }

    // The keys once (a menu takes each press at once; pressing again would reach the next
    // menu), then the log line once more than before.
    bool press_until(const char* line, const std::vector<std::string>& keys)
    {
        const std::size_t before = CountLogged(home, line);
        PressKeysSlowly(window, keys);
        return WaitUntil(30s, [&] { return CountLogged(home, line) > before; });
    }

    game_home_t home;
    std::string window;

private:
    game_t game_;
};

TEST(CampScene, AGreyCommandBuzzesAndShowsItsRefusal)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    // Belongings, Options, Save, Load (grey: the game allows no loading here), Close: the cursor
    // stops on the grey row like on any other.
    const std::size_t buzzes = CountLogged(run.home, "Camp: sound se003");
    EXPECT_TRUE(run.press_until("Camp: command 40 refused", {"Down", "Down", "Down", "Return"})) << run.home.log_bytes();
    EXPECT_GT(CountLogged(run.home, "Camp: sound se003"), buzzes);
    EXPECT_TRUE(Logged(run.home, "Camp: notice \"You cannot load here.\"")) << run.home.log_bytes();
    // The box closes with Return; then Escape leaves the camp as before.
    PressKeysSlowly(run.window, {"Return"});
    EXPECT_TRUE(CloseWithEscape(run.home, run.window)) << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "[demo] camp: Result 0"));
    run.end();
}

TEST(CampScene, TheShopSellsGoodsForMoneyAndBuysFromTheBag)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 1, "[demo] camp: shop opened true")) << run.home.log_bytes();
    // Buy: the goods list opens on the herbs (100 each; the purse of 1000 pays for 10); the
    // quantity menu opens beside them on quantity 1; two rows up is 3.
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: quantity menu up to 10 (message 0)", {"Return"})) << run.home.log_bytes();
    // The quantity menu puts the pointer on its lit row once it draws its rows; left there, a
    // move of it lands after the keys' and takes the cursor back.
    PutPointerAsideFromTheMenu(run.window);
    EXPECT_TRUE(run.press_until("Camp: bought 3 of 0x00000101, money 700", {"Up", "Up", "Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "[demo] camp: Result 1"); })) << run.home.log_bytes();

    // Sell: the bag's herbs (50 each); the quantity menu starts on 1.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 1, "[demo] camp: shop opened true")) << run.home.log_bytes();
    // Down to Sell, then Return on its own; the herbs are chosen with the pointer (their row in
    // the list centred at 390, 133 of the 1280 x 720 window).
    PressKeysSlowly(run.window, {"Down"});
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    const std::size_t menus = CountLogged(run.home, "Camp: quantity menu up to 3 (message 0)");
    MovePointer(run.window, 505, 169);
    ClickPointer(run.window, 1);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "Camp: quantity menu up to 3 (message 0)") > menus; }))
        << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: sold 1 of 0x00000101, money 750", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "[demo] camp: Result 2"); })) << run.home.log_bytes();
    run.end();
}


// Where the newest camp menu's cursor is, as the camp logs it ("Camp: cursor on ..."); empty
// before any.
std::string CampCursor(const game_home_t& home)
{
    std::string text = home.log_bytes();
    std::erase(text, '\0');
    const std::string prefix = "Camp: cursor on ";
    const std::size_t at = text.rfind(prefix);
    if (at == std::string::npos) return {};
    const std::size_t end = text.find_first_of("\r\n", at);
    return text.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

// Presses Down until the cursor is on the wanted row: a menu takes keys only once it is in front.
bool CursorDownTo(camp_run_t& run, const std::string& wanted)
{
    for (int press = 0; press < 12; ++press) {
        if (WaitUntil(2s, [&] { return CampCursor(run.home) == wanted; }, 100ms)) return true;
        PressKeysSlowly(run.window, {"Down"});
    }
    return false;
}

// Storage: Entrust, Withdraw, Belongings, Close. Withdraw lists what the start put away (the
// shield first, then the sword, the stones and the herbs) below its organise row; Return on the
// item takes it into the bag, and Escape leaves the storage.
void WithdrawFromStorage(camp_run_t& run, const std::string& item)
{
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 2, "[demo] camp: storage opened true")) << run.home.log_bytes();
    PressKeysSlowly(run.window, {"Down"});
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(run.press_until("Camp: list of 8 rows, 4 of them data", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item " + item)) << run.home.log_bytes();
    const std::string moved = "Camp: moved " + item + ", 3 entries left";
    EXPECT_TRUE(run.press_until(moved.c_str(), {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
}

// The sword from storage into the bag, then one of the delivery box's two whetstones: Delivery,
// fourth on the choice, lists the box under its store-everything row, and Return on the
// whetstones takes one of the two into the bag.
void TakeTheSwordAndAWhetstone(camp_run_t& run)
{
    ASSERT_NO_FATAL_FAILURE(WithdrawFromStorage(run, "0x26000101"));
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 3, "[demo] camp: delivery opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x06200010")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: moved 0x06200010, 4 entries left", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
}

// The shop's goods: with the cursor on the sword the status panel at the right shows what the
// sword would change and the captions at the top right its price of 300 against the purse; on
// the herbs neither the panel's value rows nor the price look the same. Return there opens the
// sword's quantity menu on 1, and Return again buys one sword.
TEST(CampScene, TheShopsPanelPreviewsTheSwordAndTheCaptionsItsPrice)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 1, "[demo] camp: shop opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: money preview -100 on 1000", {"Return"})) << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    const rothmel::image::image_t on_herbs = WindowPicture(run.window);
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return Logged(run.home, "Camp: money preview -300 on 1000"); })) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return Logged(run.home, "Camp: status preview of 0x26000101 for member 0x0000000a"); }))
        << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    const rothmel::image::image_t on_sword = WindowPicture(run.window);
    // The panel's four value rows (926 + 110 to 926 + 200, 205 + 92 to 205 + 188) and the
    // captions' figures (top right).
    EXPECT_GT(DifferingPixelsIn(on_herbs, on_sword, 1036, 297, 1126, 393), 20u) << "the sword's changes on the panel";
    EXPECT_GT(DifferingPixelsIn(on_herbs, on_sword, 1000, 30, 1230, 110), 20u) << "the price and the purse after it";
    // The sword's quantity menu opens on 1 like the herbs': the first Return buys one sword.
    EXPECT_TRUE(run.press_until("Camp: quantity menu up to 3 (message 0)", {"Return"})) << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(run.press_until("Camp: bought ", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "Camp: bought 1 of 0x26000101, money 700")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "[demo] camp: Result 1"); })) << run.home.log_bytes();
    run.end();
}

// The figures of the newest status panel line: what it shows, what it previews beside them, and
// the worn pieces' texts.
struct panel_t {
    unsigned member = 0;
    std::array<int, 4> shows{};
    std::array<int, 4> previewed{};
    std::string worn;
    bool found = false;
};

panel_t LastPanel(const game_home_t& home)
{
    panel_t panel;
    const std::string prefix = "Camp: status panel of member ";
    for (const std::string& line : home.log_lines()) {
        const std::size_t at = line.find(prefix);
        if (at == std::string::npos) continue;
        panel_t read;
        read.found = std::sscanf(line.c_str() + at + prefix.size(), "0x%x shows %d %d %d %d, previewed %d %d %d %d",
                                 &read.member, &read.shows[0], &read.shows[1], &read.shows[2], &read.shows[3],
                                 &read.previewed[0], &read.previewed[1], &read.previewed[2], &read.previewed[3]) == 9;
        if (const std::size_t worn = line.find(", worn ", at); worn != std::string::npos) read.worn = line.substr(worn + 7);
        if (read.found) panel = read;
    }
    return panel;
}

// The panel's line once the condition holds for a new one (the panel writes one each time it is
// built), or the last one when none does within the time.
template <typename Wanted> panel_t PanelWhen(const game_home_t& home, Wanted wanted)
{
    panel_t panel;
    WaitUntil(10s, [&] {
        panel = LastPanel(home);
        return panel.found && wanted(panel);
    });
    return panel;
}

TEST(CampScene, TheShieldIsTakenFromStorageAndWornFromTheBelongings)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_NO_FATAL_FAILURE(WithdrawFromStorage(run, "0x2a000101"));
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "[demo] camp: Result 0") >= 1; })) << run.home.log_bytes();

    // The camp's Belongings: the shield, its action menu, Equip; then the same row offers Take off.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of 4 rows, 1 of them data", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x2a000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x2a000101, 2 rows", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 84")) << run.home.log_bytes();
    const panel_t bare = LastPanel(run.home);
    EXPECT_TRUE(run.press_until("Camp: belongings action 84 on row 0 answered 2", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "Camp: list of 4 rows, 1 of them data") >= 2; }))
        << "the list is built again when the action menu closes";
    // Worn, the shield adds to Guard, the third figure.
    const panel_t worn = PanelWhen(run.home, [&](const panel_t& p) { return p.shows[2] > bare.shows[2]; });
    EXPECT_GT(worn.shows[2], bare.shows[2]) << "the shield's Guard counts";
    ASSERT_TRUE(CursorDownTo(run, "item 0x2a000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x2a000101, 2 rows", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 85")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings action 85 on row 0 answered 2", {"Return"})) << run.home.log_bytes();
    // The organise row sorts the bag and keeps the list.
    ASSERT_TRUE(CursorDownTo(run, "row 51")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list organised for member 10", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
    run.end();
}

// Shop > Belongings by keys: the list opens on its first row (the bag is empty: its organise row)
// and the pointer glides there without moving the cursor on the way, both from where the keys left
// it (on the command menu, over the list's left edge) and from the window's top-left corner.
TEST(CampScene, AListOpenedByKeysKeepsItsFirstRowWhileThePointerGlidesToIt)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 1, "[demo] camp: shop opened true")) << run.home.log_bytes();
    PressKeysSlowly(run.window, {"Down", "Down"});
    for (const bool parked : {false, true}) {
        SCOPED_TRACE(parked ? "parked at the top-left" : "where the keys left it");
        std::this_thread::sleep_for(1500ms);
        if (parked) MovePointer(run.window, 5, 5);
        ASSERT_TRUE(run.press_until("Camp: list of 4 rows, 0 of them data", {"Return"})) << LinesWith(run.home, {"Camp"});
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(CampCursor(run.home), "row 51") << LinesWith(run.home, {"Camp"});
        PressKeysSlowly(run.window, {"Escape"});
    }
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape"})) << LinesWith(run.home, {"Camp"});
    run.end();
}

// Mean brightness of the window at once; the scene under the camp is a dark night.
bool FlashSeen(const std::string& window)
{
    return WaitUntil(1s, [&] { return MeanBrightness(WindowPixels(window)) > 120; }, 10ms);
}

// Pixels of the status panel's underline colour (0x6e69f1) about its second value row (logical
// 926 to 1216, 116 + 205 + 10 give y 331).
std::size_t UnderlinePixels(const window_pixels_t& pixels)
{
    std::size_t count = 0;
    for (int y = 316; y < std::min(346, pixels.height); ++y)
        for (int x = 926; x < std::min(1216, pixels.width); ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)];
            const int r = static_cast<int>((rgb >> 16) & 0xff), g = static_cast<int>((rgb >> 8) & 0xff), b = static_cast<int>(rgb & 0xff);
            if (std::abs(r - 0x6e) < 28 && std::abs(g - 0x69) < 28 && std::abs(b - 0xf1) < 28) ++count;
        }
    return count;
}

TEST(CampScene, TheRefineryRaisesTheSwordForMoneyWithAWhiteFlash)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    // The sword is in storage since the start.
    ASSERT_NO_FATAL_FAILURE(WithdrawFromStorage(run, "0x26000101"));

    // The Refinery, fifth on the choice: Refine lists the bag; the sword's level menu offers the
    // five levels the purse of 1000 pays for (200 each), the cursor on the fifth.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 4, "[demo] camp: refinery opened true")) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    const std::size_t underline_before = UnderlinePixels(WindowPixels(run.window));
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    // While the list is open the panel underlines the value a refine raises (the second row).
    std::this_thread::sleep_for(1000ms);
    EXPECT_GT(UnderlinePixels(WindowPixels(run.window)), underline_before + 150) << "the panel's underline";
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: refine menu for 0x26000101, 5 levels (message 0)", {"Return"})) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    const rothmel::image::image_t before = WindowPicture(run.window);
    ASSERT_LT(MeanBrightness(WindowPixels(run.window)), 120) << "the scene is dark before the flash";

    ASSERT_TRUE(HoldKey(run.window, "Return", true));
    EXPECT_TRUE(FlashSeen(run.window)) << "the screen flashes white";
    HoldKey(run.window, "Return", false);
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "Camp: refined 0x26000101 by 5 of 5 levels, result 2"); }))
        << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "Camp: refine paid 1000, money 0")) << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "Camp: sound ef014")) << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "Camp: sound ef228")) << run.home.log_bytes();
    // The list is built again with the sword's new plus, and the purse shows 0.
    std::this_thread::sleep_for(1500ms);
    const rothmel::image::image_t after = WindowPicture(run.window);
    EXPECT_GT(DifferingPixels(before, after), 100u) << "the list and the purse are redrawn";
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "[demo] camp: Result 1"); })) << "the refinery reports a refine";
    run.end();
}
TEST(CampScene, TheDeliveryHandsOverTheGiftWhoseWhetstoneRaisesTheSwordAndTheCampsSaveKeepsIt)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    EXPECT_TRUE(Logged(run.home, "[demo] delivery box holds 4 entries")) << run.home.log_bytes();
    ASSERT_NO_FATAL_FAILURE(TakeTheSwordAndAWhetstone(run));

    // The camp's Belongings: the whetstone's Use opens the list of what it can raise; Return on
    // the sword raises it by three and spends the whetstone.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x06200010")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x06200010, 2 rows", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 83")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << "the whetstone's list" << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    const rothmel::image::image_t before = WindowPicture(run.window);
    EXPECT_TRUE(run.press_until("Camp: tool 0x06200010 changed 0x26000101 to plus 3, its use answered 4", {"Return"}))
        << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    EXPECT_GT(DifferingPixels(before, WindowPicture(run.window)), 100u) << "the menus are redrawn without the whetstone";

    // Back on the command menu of the same camp, its Save: the slot holds the sword as raised and
    // no whetstone, as the title's Load shows.
    ASSERT_TRUE(RepeatUntilLogged(run.home, "Camp: cursor on command", [&] { PressKeysSlowly(run.window, {"Escape"}); }))
        << run.home.log_bytes();
    ASSERT_TRUE(RepeatUntilLogged(run.home, "Camp: cursor on command 41", [&] { PressKeysSlowly(run.window, {"Down"}); }))
        << run.home.log_bytes();
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] camp: Result 1", [&] { PressKeysSlowly(run.window, {"Return"}); }))
        << run.home.log_bytes();
    ASSERT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "[demo] camp: save menu true"); })) << run.home.log_bytes();
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(SaveOnTheFirstPanel(run.home, run.window)) << run.home.log_bytes();
    run.end();

    game_t again(run.home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "camp-load");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << again.output();
    ASSERT_NO_FATAL_FAILURE(
        LoadFromTheTitle(run.home, window, [&] { return CountLogged(run.home, "[demo] start: loaded with") > 0; }));
    const std::string loaded = LastAfter(run.home, "[demo] start: loaded with ");
    EXPECT_TRUE(loaded.ends_with(", bag Iron Sword x1")) << "the whetstone spent on the sword: " << loaded;
    CloseAndConfirmQuit(again, window);
    EXPECT_TRUE(again.wait(kEndLimit).exited) << again.output();
}
// The whetstone raises a worn weapon's plus by three: with the sword worn, the cursor on the
// whetstone's row makes the status panel show the sword as it would be after the use.
TEST(CampScene, TheWhetstoneUnderTheCursorPreviewsTheWornSwordRaised)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_NO_FATAL_FAILURE(TakeTheSwordAndAWhetstone(run));

    // The camp's Belongings: Equip on the sword, then the list is built again.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x26000101", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 84")) << run.home.log_bytes();
    const std::size_t lists = CountLogged(run.home, "Camp: list of");
    EXPECT_TRUE(run.press_until("Camp: belongings action 84 on row", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "Camp: list of") > lists; })) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    const rothmel::image::image_t on_sword = WindowPicture(run.window);

    const std::size_t previews = CountLogged(run.home, "Camp: status preview of 0x26000101 for member 0x0000000a");
    ASSERT_TRUE(CursorDownTo(run, "item 0x06200010")) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] {
        return CountLogged(run.home, "Camp: status preview of 0x26000101 for member 0x0000000a") > previews;
    })) << "the worn sword previewed from the whetstone's row" << run.home.log_bytes();
    std::this_thread::sleep_for(1500ms);
    // The panel's value and equipment rows (926 to 1216, 205 + 92 to 205 + 252): the weapon's
    // line gains the raised plus in blue.
    EXPECT_GT(DifferingPixelsIn(on_sword, WindowPicture(run.window), 926, 297, 1216, 457), 20u)
        << "the raised sword on the panel";
    EXPECT_TRUE(CloseWithEscape(run.home, run.window)) << run.home.log_bytes();
    run.end();
}

TEST(CampScene, TheWholeDeliveryBoxGoesIntoStorageAfterAYes)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 3, "[demo] camp: delivery opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    // The store-everything row lies above the box's first item (and its organise row, when shown).
    ASSERT_TRUE(CursorDownTo(run, "item 0x06200010")) << run.home.log_bytes();
    PressKeysSlowly(run.window, {"Up"});
    std::this_thread::sleep_for(1000ms);
    if (CampCursor(run.home) == "row 51") PressKeysSlowly(run.window, {"Up"});
    std::this_thread::sleep_for(1000ms);
    // Return asks whether to store everything; the question starts on No, Y moves to Yes.
    EXPECT_TRUE(run.press_until("Camp: sound se001", {"Return"})) << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    EXPECT_TRUE(run.press_until("Camp: stored 4 delivered entries, 0 left", {"y", "Return"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return Logged(run.home, "Camp: notice \"Everything was put into storage.\""); }))
        << run.home.log_bytes();
    std::this_thread::sleep_for(1000ms);
    PressKeysSlowly(run.window, {"Return"});
    EXPECT_TRUE(CloseWithEscape(run.home, run.window)) << run.home.log_bytes();
    run.end();
}

// The sword worn, refined by five and whetted by three at the entrance: the panel's preview of
// wearing it is the figure once worn, the preview of taking it off the figure before, each raise
// adds its levels to Damage, and the caves' camp shows the same figures and offers Take off.
TEST(GearFigures, TheSwordWornRefinedAndWhettedReadsTheSameAtTheEntranceAndInTheCaves)
{
    camp_run_t run;
    ASSERT_FALSE(run.start().empty()) << run.home.log_bytes();
    ASSERT_NO_FATAL_FAILURE(TakeTheSwordAndAWhetstone(run));

    // The camp's Belongings: on the sword the panel previews wearing it; Equip makes it so.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    const panel_t bare = PanelWhen(run.home, [](const panel_t&) { return true; });
    ASSERT_TRUE(bare.found) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    const panel_t wearing = PanelWhen(run.home, [&](const panel_t& p) { return p.previewed != p.shows; });
    EXPECT_EQ(wearing.shows, bare.shows);
    EXPECT_GT(wearing.previewed[1], bare.shows[1]) << "the sword adds to Damage";
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x26000101", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 84")) << run.home.log_bytes();
    const std::size_t lists = CountLogged(run.home, "Camp: list of");
    EXPECT_TRUE(run.press_until("Camp: belongings action 84 on row", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "Camp: list of") > lists; })) << run.home.log_bytes();
    const panel_t worn = PanelWhen(run.home, [&](const panel_t& p) { return p.shows == wearing.previewed; });
    EXPECT_EQ(worn.shows, wearing.previewed) << "wearing it reads as its preview said";
    EXPECT_NE(worn.worn.find("Iron Sword"), std::string::npos) << worn.worn;
    // On the worn sword the panel previews taking it off: the figures from before.
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    const panel_t taking_off = PanelWhen(run.home, [&](const panel_t& p) { return p.previewed == bare.shows; });
    EXPECT_EQ(taking_off.previewed, bare.shows) << "taking it off reads as before wearing it";
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();

    // The Refinery raises the worn sword by five for the purse of 1000: Damage by five.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 4, "[demo] camp: refinery opened true")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: refine menu for 0x26000101, 5 levels (message 0)", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: refined 0x26000101 by 5 of 5 levels, result 2", {"Return"})) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape"})) << run.home.log_bytes();

    // The whetstone's Use on the sword raises it by three more.
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    std::array<int, 4> refined = worn.shows;
    refined[1] += 5;
    const panel_t after_refine = PanelWhen(run.home, [&](const panel_t& p) { return p.shows == refined; });
    EXPECT_EQ(after_refine.shows, refined) << "the refine's five levels count";
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x06200010")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: belongings actions for 0x06200010, 2 rows", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "action 83")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: list of", {"Return"})) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: tool 0x06200010 changed 0x26000101 to plus 8, its use answered 4", {"Return"}))
        << run.home.log_bytes();
    EXPECT_TRUE(run.press_until("Camp: the last menu closed", {"Escape", "Escape", "Escape"})) << run.home.log_bytes();
    ASSERT_TRUE(ChooseFacility(run.home, run.window, 0, "[demo] camp: camp opened true")) << run.home.log_bytes();
    std::array<int, 4> whetted = refined;
    whetted[1] += 3;
    const panel_t entrance = PanelWhen(run.home, [&](const panel_t& p) { return p.shows == whetted; });
    EXPECT_EQ(entrance.shows, whetted) << "the whetstone's three levels count";
    EXPECT_TRUE(CloseWithEscape(run.home, run.window)) << run.home.log_bytes();

    // Into the caves (the last row): the camp over the battle shows the same figures and pieces,
    // and the worn sword's actions offer Take off.
    ASSERT_TRUE(WaitUntil(30s, [&] { return HighlightHeight(run.window) >= 0; }));
    for (int row = 1; row <= 6; ++row) ASSERT_TRUE(MoveChoiceDown(run.window)) << "row " << row;
    PressKeysSlowly(run.window, {"Return"});
    ASSERT_TRUE(WaitUntil(120s, [&] { return Logged(run.home, "battle: the player has control"); })) << run.home.log_bytes();
    const std::size_t menus = CountLogged(run.home, "Camp: command menu with");
    const std::size_t panels = CountLogged(run.home, "Camp: status panel of member ");
    ASSERT_TRUE(RepeatUntilLogged(run.home, "battle: the camp opens over the battle",
                                  [&] { PressKeysSlowly(run.window, {"space"}); }))
        << run.home.log_bytes();
    ASSERT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "Camp: command menu with") > menus; }));
    ASSERT_TRUE(WaitUntil(10s, [&] { return CountLogged(run.home, "Camp: status panel of member ") > panels; }));
    const panel_t caves = LastPanel(run.home);
    EXPECT_EQ(caves.member, 10u) << "the hero who wears the gear";
    EXPECT_EQ(caves.shows, entrance.shows) << "the caves read the entrance's figures";
    EXPECT_EQ(caves.worn, entrance.worn);
    // The battle's menu takes keys once it is in front: Return until the list opens.
    const auto press_return = [&] { PressKeysSlowly(run.window, {"Return"}); };
    ASSERT_TRUE(RepeatUntilLogged(run.home, "Camp: list of", press_return)) << run.home.log_bytes();
    ASSERT_TRUE(CursorDownTo(run, "item 0x26000101")) << run.home.log_bytes();
    ASSERT_TRUE(RepeatUntilLogged(run.home, "Camp: belongings actions for 0x26000101", press_return))
        << run.home.log_bytes();
    EXPECT_TRUE(CursorDownTo(run, "action 85")) << "the worn sword offers Take off" << run.home.log_bytes();
    run.end();
}

}  // namespace
