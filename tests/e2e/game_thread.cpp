#include "e2e/game_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

namespace {

constexpr const char* kBoughtSword = "0x26000101";
constexpr const char* kShield = "0x2a000101";
// The launcher's Start button in its pixels.
constexpr int kLauncherStartX = 562;
constexpr int kLauncherStartY = 474;
// The middle of the save and load screens' first panel at 1280 x 720.
constexpr int kFirstPanelX = 390;
constexpr int kFirstPanelY = 158;

// The lines of the thread's story in the log: what to show when a step failed.
std::string Story(const game_home_t& home) { return LinesWith(home, {"[demo]", "Camp:", "battle"}); }

// Where the newest camp menu's cursor is ("Camp: cursor on ..."); empty before any.
std::string NewestCampCursor(const game_home_t& home)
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
bool CampCursorDownTo(const game_home_t& home, const std::string& window, const std::string& wanted)
{
    for (int press = 0; press < 12; ++press) {
        if (WaitUntil(2s, [&] { return NewestCampCursor(home) == wanted; }, 100ms)) return true;
        PressKeysSlowly(window, {"Down"});
    }
    return false;
}

// The keys once (a menu takes each press at once; pressing again would reach the next menu),
// then the log line once more than before.
bool PressUntil(const game_home_t& home, const std::string& window, const char* line, const std::vector<std::string>& keys)
{
    const std::size_t before = CountLogged(home, line);
    PressKeysSlowly(window, keys);
    return WaitUntil(30s, [&] { return CountLogged(home, line) > before; });
}

// Escape closes the facility's menus, the camp ends and the choice is offered again.
bool LeaveFacility(const game_home_t& home, const std::string& window)
{
    const std::size_t offers = CountLogged(home, kEntranceOffered);
    if (!RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); })) return false;
    return WaitUntil(30s, [&] { return CountLogged(home, kEntranceOffered) > offers; });
}

// Return on the guide's page at the entrance until the choice comes (`offers` times it was
// offered before); no key once a stray press has read the page already.
void ReadTheGuidesLine(const game_home_t& home, const std::string& window, std::size_t offers)
{
    if (WaitUntil(3s, [&] { return CountLogged(home, kEntranceOffered) > offers; })) return;
    const bool offered = RepeatUntilLogged(home, kEntranceOffered, [&] { PressKeysSlowly(window, {"Return"}); });
    EXPECT_TRUE(offered) << BattleLogLines(home);
}

// Chooses the row `downs` below the first of the entrance's choice (it opens on the first) until
// the line is logged. The choice takes keys only once it has come in: a press it missed opens
// another facility, which is left again before the next try.
bool ChooseEntranceRow(const game_home_t& home, const std::string& window, int downs, const char* chosen)
{
    std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
    keys.push_back("Return");
    const std::size_t before = CountLogged(home, chosen);
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::this_thread::sleep_for(2s);
        const std::size_t opened = CountLogged(home, " opened true");
        PressKeysSlowly(window, keys);
        WaitUntil(20s, [&] { return CountLogged(home, chosen) > before || CountLogged(home, " opened true") > opened; });
        if (CountLogged(home, chosen) > before) return true;
        if (CountLogged(home, " opened true") > opened) LeaveFacility(home, window);
    }
    return false;
}

// The arrow key that turns the hero toward the warden's area (its corner and size 2) from a cell
// straight beside it.
std::optional<std::string> KeyTowardTheWarden(route_cell_t hero, route_cell_t corner)
{
    constexpr int kWardenSize = 2;
    const auto inside = [&](int x, int z) {
        return x >= corner.x && x < corner.x + kWardenSize && z >= corner.z && z < corner.z + kWardenSize;
    };
    if (inside(hero.x + 1, hero.z)) return "Right";
    if (inside(hero.x - 1, hero.z)) return "Left";
    if (inside(hero.x, hero.z + 1)) return "Down";
    if (inside(hero.x, hero.z - 1)) return "Up";
    return std::nullopt;
}

std::optional<std::filesystem::file_time_type> WrittenAt(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_time_type at = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return at;
}

}  // namespace

std::filesystem::path QuickSlotFile(const game_home_t& home) { return home.writable() / "save" / "save001.dat"; }

std::string StartFromTheLauncher(const game_home_t& home)
{
    const std::string launcher = WaitForGameWindow(kStartLimit);
    if (launcher.empty()) return {};
    WaitUntil(kStartLimit, [&] {
        return CountLogged(home, "[Information] Brenmora News") + CountLogged(home, "[Information] ブレンモラ お知らせ") > 0;
    });
    std::string game;
    for (int attempt = 0; attempt < 20 && game.empty(); ++attempt) {
        MovePointer(launcher, kLauncherStartX, kLauncherStartY);
        ClickPointer(launcher, 1);
        game = WaitForOtherGameWindow({launcher}, 6s);
    }
    return game;
}

void PlayTheOpening(const game_home_t& home, const std::string& window)
{
    ASSERT_TRUE(ChooseNewGame(home, window)) << Story(home);
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] opening: page 1") > 0; })) << Story(home);
    // Ctrl skips the pages to the choice; Return takes it, and the pages after it are read.
    HoldKey(window, "Control_L", true);
    const bool asked = WaitUntil(60s, [&] { return CountLogged(home, "[demo] opening: asks how to go on") > 0; });
    HoldKey(window, "Control_L", false);
    ASSERT_TRUE(asked) << "Ctrl skips to the choice";
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: chose", [&] { PressKeysSlowly(window, {"Return"}); }));
    MovePointer(window, 640, 300);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: 3 pages read", [&] { PressKeysSlowly(window, {"Return"}); }));
    // Right puts the focus on the lantern and Return picks it.
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: the lantern was chosen", [&] {
        PressKeysSlowly(window, {"Right", "Return"});
    }));
    // At the entrance the guide first says where the party's things are; Return reads the page.
    ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, kGuideTellsOfTheGear) > 0; })) << Story(home);
    ReadTheGuidesLine(home, window, 0);
    ASSERT_GT(CountLogged(home, kEntranceOffered), 0u) << Story(home);
    MovePointer(window, 5, 700);
}

void BuyTheSword(const game_home_t& home, const std::string& window)
{
    ASSERT_TRUE(ChooseEntranceRow(home, window, 1, "[demo] camp: shop opened true")) << Story(home);
    ASSERT_TRUE(PressUntil(home, window, "Camp: list of", {"Return"})) << Story(home);
    ASSERT_TRUE(CampCursorDownTo(home, window, std::string("item ") + kBoughtSword)) << Story(home);
    // The quantity menu lists the quantities the purse pays for and opens on 1: Return buys one.
    ASSERT_TRUE(PressUntil(home, window, "Camp: quantity menu up to", {"Return"})) << Story(home);
    std::this_thread::sleep_for(1500ms);
    const std::string bought = std::string(" of ") + kBoughtSword + ", money ";
    ASSERT_TRUE(PressUntil(home, window, bought.c_str(), {"Return"})) << Story(home);
    EXPECT_EQ(LastAfter(home, "Camp: bought "), std::string("1") + bought + "700") << Story(home);
    ASSERT_TRUE(LeaveFacility(home, window)) << Story(home);
}

void WearTheShield(const game_home_t& home, const std::string& window)
{
    // Storage: Entrust, Withdraw; the shield comes into the bag.
    ASSERT_TRUE(ChooseEntranceRow(home, window, 2, "[demo] camp: storage opened true")) << Story(home);
    PressKeysSlowly(window, {"Down"});
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(PressUntil(home, window, "Camp: list of", {"Return"})) << Story(home);
    ASSERT_TRUE(CampCursorDownTo(home, window, std::string("item ") + kShield)) << Story(home);
    const std::string moved = std::string("Camp: moved ") + kShield;
    ASSERT_TRUE(PressUntil(home, window, moved.c_str(), {"Return"})) << Story(home);
    ASSERT_TRUE(LeaveFacility(home, window)) << Story(home);
    // The camp's Belongings: the shield's actions, Equip.
    ASSERT_TRUE(ChooseEntranceRow(home, window, 0, "[demo] camp: camp opened true")) << Story(home);
    ASSERT_TRUE(PressUntil(home, window, "Camp: list of", {"Return"})) << Story(home);
    ASSERT_TRUE(CampCursorDownTo(home, window, std::string("item ") + kShield)) << Story(home);
    const std::string actions = std::string("Camp: belongings actions for ") + kShield;
    ASSERT_TRUE(PressUntil(home, window, actions.c_str(), {"Return"})) << Story(home);
    ASSERT_TRUE(CampCursorDownTo(home, window, "action 84")) << Story(home);
    ASSERT_TRUE(PressUntil(home, window, "Camp: belongings action 84 on row ", {"Return"})) << Story(home);
    EXPECT_TRUE(LastAfter(home, "Camp: belongings action 84 on row ").ends_with(" answered 2")) << Story(home);
    ASSERT_TRUE(LeaveFacility(home, window)) << Story(home);
}

void GoIntoTheCaves(const game_home_t& home, const std::string& window)
{
    ASSERT_TRUE(ChooseEntranceRow(home, window, 6, "[demo] start: into the caves")) << Story(home);
}

void StrikeDownTheWarden(const game_home_t& home, const std::string& window)
{
    const std::regex laid("battle: test route: the warden at cell ([0-9]+),([0-9]+) with HP");
    const std::optional<std::vector<int>> warden = LastRouteNumbers(home.log_lines(), laid);
    const std::optional<route_cell_t> hero = HeroPlacedAt(home);
    ASSERT_TRUE(warden && hero) << BattleLogLines(home);
    const std::optional<std::string> key = KeyTowardTheWarden(*hero, {(*warden)[0], (*warden)[1]});
    ASSERT_TRUE(key) << BattleLogLines(home);
    // Tab held, the arrow turns the hero in place; the arrow stays down a while, so that a slow
    // frame still reads it held. Each round turns him again, as a press can be missed.
    const auto face_the_warden = [&] {
        HoldKey(window, "Tab", true);
        HoldKey(window, *key, true);
        std::this_thread::sleep_for(400ms);
        HoldKey(window, *key, false);
        HoldKey(window, "Tab", false);
    };
    // Enter held strikes each turn the hero has control; a box a press may have opened waits for
    // another.
    const std::size_t falls = CountLogged(home, kWardenFell);
    const auto fell = [&] { return CountLogged(home, kWardenFell) > falls; };
    for (int round = 0; round < 12 && !fell(); ++round) {
        face_the_warden();
        HoldKey(window, "Return", true);
        WaitUntil(20s, fell);
        HoldKey(window, "Return", false);
        if (!fell()) SendKeys(window, "Return");
    }
    ASSERT_TRUE(fell()) << BattleLogLines(home);
    EXPECT_EQ(CountLogged(home, "battle: the party is defeated"), 0u) << BattleLogLines(home);
}

namespace {

constexpr const char* kStairsAsk = "Stairs lead down from here.";

// The cells of a walk along one axis and then the other, one step each, `from` left out.
std::vector<route_cell_t> CornerPath(route_cell_t from, route_cell_t to, bool x_first)
{
    std::vector<route_cell_t> cells;
    const auto along = [&](bool x) {
        int& moving = x ? from.x : from.z;
        const int goal = x ? to.x : to.z;
        while (moving != goal) {
            moving += goal > moving ? 1 : -1;
            cells.push_back(from);
        }
    };
    along(x_first);
    along(!x_first);
    return cells;
}

// Step by step along the path until it ends or a stairs' question comes up: after the warden's
// fall every stairs on the floor is a way out. False when a step was barred.
bool WalkOutAlong(const game_home_t& home, const std::string& window, route_cell_t from, const std::vector<route_cell_t>& path)
{
    const std::size_t asked = CountLogged(home, kStairsAsk);
    for (const route_cell_t& next : path) {
        if (!WalkTo(home, window, from, next)) return false;
        from = next;
        if (WaitUntil(1s, [&] { return CountLogged(home, kStairsAsk) > asked; })) return true;
    }
    return true;
}

}  // namespace

std::string TakeTheWardensRewardAndLeave(const game_home_t& home, const std::string& window)
{
    const std::vector<std::string> lines = home.log_lines();
    const auto fall = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return line.find(kWardenFell) != std::string::npos;
    });
    EXPECT_NE(fall, lines.rend()) << BattleLogLines(home);
    if (fall == lines.rend()) return {};
    // The script logs the reward's cell before its own line, the test route's after it.
    const std::vector<std::string> before(lines.begin(), fall.base());
    const std::optional<std::vector<int>> reward =
        LastRouteNumbers(before, std::regex("battle: reward 0x[0-9a-f]+ at cell ([0-9]+),([0-9]+)"));
    const std::optional<route_cell_t> hero = HeroPlacedAt(home);
    EXPECT_TRUE(reward && hero) << BattleLogLines(home);
    if (!reward || !hero) return {};
    const std::regex laid("battle: test route: item at cell ([0-9]+),([0-9]+), stairs at cell ([0-9]+),([0-9]+)");
    std::optional<std::vector<int>> route;
    WaitUntil(30s, [&] {
        const std::vector<std::string> now = home.log_lines();
        route = LastRouteNumbers(std::vector<std::string>(now.begin() + static_cast<std::ptrdiff_t>(before.size()), now.end()), laid);
        return route.has_value();
    });
    EXPECT_TRUE(route) << BattleLogLines(home);
    if (!route) return {};

    // The reward lies where the warden stood, the cell the hero faces: he steps onto it and picks
    // it up, the last of what he picks up on the way (an item that fell in the fight may lie
    // before it).
    const route_cell_t at{(*reward)[0], (*reward)[1]};
    const std::size_t picked = CountLogged(home, "was picked up.");
    EXPECT_TRUE(WalkTo(home, window, *hero, at)) << BattleLogLines(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "was picked up.") > picked; })) << BattleLogLines(home);
    for (std::size_t seen = 0; seen != CountLogged(home, "was picked up.");) {
        seen = CountLogged(home, "was picked up.");
        std::this_thread::sleep_for(2s);
    }
    const std::vector<std::string> now = home.log_lines();
    const auto pick_up = std::find_if(now.rbegin(), now.rend(), [](const std::string& line) {
        return line.find("was picked up.") != std::string::npos;
    });
    const std::string taken = pick_up != now.rend() ? *pick_up : std::string();

    // Out by the route's stairs, round the corner from the reward and never back the way he
    // came: the companion has followed onto the cell he left, and follows on behind. The corner
    // is taken so that the first step does not run into it. The walk ends on the first stairs it
    // meets; Y and Return answer their question, and the visit ends.
    const route_cell_t stairs{(*route)[2], (*route)[3]};
    std::vector<route_cell_t> path = CornerPath(at, stairs, true);
    if (!path.empty() && path.front().x == hero->x && path.front().z == hero->z) path = CornerPath(at, stairs, false);
    EXPECT_TRUE(WalkOutAlong(home, window, at, path)) << BattleLogLines(home);
    const std::size_t offers = CountLogged(home, kEntranceOffered);
    const std::size_t opened = CountLogged(home, " opened true");
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] caves: the battle ended at battle with result 4",
                                  [&] { PressKeysSlowly(window, {"y", "Return"}); }))
        << BattleLogLines(home);
    // Back at the entrance the lantern is lit and the guide greets the party; Return reads it.
    EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kHomecoming) > 0; })) << BattleLogLines(home);
    ReadTheGuidesLine(home, window, offers);
    // A Return the question no longer took can reach the entrance's choice as it comes in and
    // open its first facility: that one is closed again, so that the thread goes on from the
    // choice.
    EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kEntranceOffered) > offers; })) << BattleLogLines(home);
    std::this_thread::sleep_for(2s);
    if (CountLogged(home, " opened true") > opened) {
        EXPECT_TRUE(LeaveFacility(home, window)) << BattleLogLines(home);
    }
    return taken;
}

rothmel::image::image_t PictureOfTheBelongings(const game_home_t& home, const std::string& window)
{
    if (!ChooseEntranceRow(home, window, 0, "[demo] camp: camp opened true")) return {};
    if (!PressUntil(home, window, "Camp: list of", {"Return"})) return {};
    MovePointer(window, 5, 700);
    std::this_thread::sleep_for(3s);
    const rothmel::image::image_t picture = WindowPicture(window);
    LeaveFacility(home, window);
    return picture;
}

bool OpenTheSaveScreenFromTheCamp(const game_home_t& home, const std::string& window)
{
    if (!ChooseEntranceRow(home, window, 0, "[demo] camp: camp opened true")) return false;
    // Belongings, Options, Save (41): the camp closes with result 1 and the script opens the
    // screen. The camp logs its cursor, so a press a slow frame dropped is sent again.
    if (!RepeatUntilLogged(home, "Camp: cursor on command 41", [&] { PressKeysSlowly(window, {"Down"}); })) return false;
    if (!RepeatUntilLogged(home, "[demo] camp: Result 1", [&] { PressKeysSlowly(window, {"Return"}); })) return false;
    if (!WaitUntil(30s, [&] { return CountLogged(home, "[demo] camp: save menu true") > 0; })) return false;
    std::this_thread::sleep_for(3s);
    MovePointer(window, kFirstPanelX, kFirstPanelY);
    std::this_thread::sleep_for(2s);
    return true;
}

bool SaveOnTheFirstPanel(const game_home_t& home, const std::string& window)
{
    const std::filesystem::path file = QuickSlotFile(home);
    const std::optional<std::filesystem::file_time_type> before = WrittenAt(file);
    const auto written = [&] {
        const std::optional<std::filesystem::file_time_type> now = WrittenAt(file);
        return now && (!before || *now != *before);
    };
    // The screen's cursor follows the pointer: onto the first panel.
    MovePointer(window, kFirstPanelX, kFirstPanelY);
    std::this_thread::sleep_for(2s);
    // A slot in use asks before it is saved over: the next Return answers yes, its first row.
    for (int attempt = 0; attempt < 4 && !written(); ++attempt) {
        PressKeysSlowly(window, {"Return"});
        WaitUntil(15s, written);
    }
    if (!written()) return false;
    std::this_thread::sleep_for(1s);
    PressKeysSlowly(window, {"Return", "Escape"});
    MovePointer(window, 5, 700);
    return true;
}

bool OpenSystemMenuOverTheFloor(const std::string& window)
{
    const double scene = MeanBrightness(WindowPixels(window));
    PressKeysSlowly(window, {"F6"});
    const bool dimmed = WaitUntil(20s, [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < scene * 0.8;
    });
    if (dimmed) PutPointerAsideFromTheMenu(window);
    return dimmed;
}

bool ShowTheFloorAgain(const std::string& window, double floor)
{
    const auto shown = [&] { return MeanBrightness(WindowPixels(window)) > floor * 0.9; };
    // A closing screen fades out first: a key pressed meanwhile would reach the floor.
    for (int press = 0; press < 4; ++press) {
        if (WaitUntil(3s, shown, kPicturePoll)) return true;
        PressKeysSlowly(window, {"Escape"});
    }
    return WaitUntil(3s, shown, kPicturePoll);
}

void LoadFromTheTitle(const game_home_t& home, const std::string& window, const std::function<bool()>& loaded)
{
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] title: shown") > 0; })) << Story(home);
    MovePointer(window, 5, 700);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] title: load", [&] {
        PressKeysSlowly(window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Return"});
    }));
    // The load screen's cursor follows the pointer: onto the first panel, Return, and Yes (the
    // question's first row).
    std::this_thread::sleep_for(3s);
    MovePointer(window, kFirstPanelX, kFirstPanelY);
    std::this_thread::sleep_for(2s);
    const std::size_t screen = MenuCyanPixels(window);
    PressKeysSlowly(window, {"Return"});
    EXPECT_TRUE(WaitForMoreMenuCyan(window, screen, 20s)) << "the question before loading";
    for (int attempt = 0; attempt < 8 && !loaded(); ++attempt) {
        PressKeysSlowly(window, {"Return"});
        WaitUntil(6s, loaded);
    }
    ASSERT_TRUE(loaded()) << Story(home);
    MovePointer(window, 5, 700);
}

std::string LastAfter(const game_home_t& home, const std::string& prefix)
{
    std::string found;
    for (const std::string& line : home.log_lines())
        if (const std::size_t at = line.find(prefix); at != std::string::npos) found = line.substr(at + prefix.size());
    return found;
}

void ExpectNoProblemLogged(const game_home_t& home)
{
    EXPECT_EQ(ProblemsBesidesUnfilledHooks(home), std::vector<std::string>{});
    EXPECT_EQ(MissingOrFailedLines(home.log_lines()), std::vector<std::string>{});
}

std::optional<long> PeakResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return std::nullopt;
}

}  // namespace e2e
