// A game saved on floor 2 of the Lantern Caves comes back when it is loaded, all by the player's
// keys (ROTHMEL_TEST_STAGE=caves:2): the hero takes a step, F6's Save writes the quick slot, and
// F6's Load brings the floor back with the hero on the cell it was saved on with the same HP, the
// floor looking as it did, its other units (the companion, the enemies) on the cells and with the HP
// they were saved with, and the player in control: a Right press steps the hero on. Quit and
// started again, the title's Load brings the same floor back from the slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_thread.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The middle of the load screen's first panel at the 1280 x 720 client size.
constexpr int kQuickPanelX = 390;
constexpr int kQuickPanelY = 158;

struct saved_standing_t {
    int x = 0;
    int z = 0;
    int hp = 0;
    int max_hp = 0;
};

// The last line telling where the player stands after the reason ("resume point stored").
std::optional<saved_standing_t> LastStanding(const game_home_t& home, const std::string& reason)
{
    const std::regex pattern("battle: " + reason +
                             " on turn [0-9]+: the player stands at cell ([0-9]+),([0-9]+) with HP ([0-9]+) of ([0-9]+)");
    std::optional<saved_standing_t> found;
    for (const std::string& line : home.log_lines()) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            found = saved_standing_t{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
    }
    return found;
}

// The other units the last line of the reason listed after the player's ("...: unit of race R at
// cell X,Z with HP H of M"), sorted: serials may differ once a battle is rebuilt.
std::vector<std::string> LastUnits(const game_home_t& home, const std::string& reason)
{
    const std::string standing = "battle: " + reason + " on turn ";
    const std::string unit = "battle: " + reason + ": unit of race ";
    std::vector<std::string> units;
    for (const std::string& line : home.log_lines()) {
        if (line.find(standing) != std::string::npos)
            units.clear();
        else if (const std::size_t at = line.find(unit); at != std::string::npos)
            units.push_back(line.substr(at + unit.size()));
    }
    std::ranges::sort(units);
    return units;
}

std::optional<saved_standing_t> LastStep(const game_home_t& home)
{
    const std::regex pattern("battle: the player steps to cell ([0-9]+),([0-9]+)");
    std::optional<saved_standing_t> found;
    for (const std::string& line : home.log_lines()) {
        std::smatch match;
        if (std::regex_search(line, match, pattern))
            found = saved_standing_t{std::stoi(match[1]), std::stoi(match[2]), 0, 0};
    }
    return found;
}

std::string SaveLoadLines(const game_home_t& home)
{
    std::string out;
    for (const std::string& line : home.log_lines())
        if (line.find("battle") != std::string::npos || line.find("[demo]") != std::string::npos ||
            line.find("save") != std::string::npos)
            out += line + "\n";
    return out;
}

// The files of the save folder, one a line: where a save went when it is not where it was looked for.
std::string SaveFolderListing(const game_home_t& home)
{
    std::string out = "save folder:\n";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(home.writable() / "save", error))
        out += "  " + entry.path().filename().string() + "\n";
    return out;
}

// Holds the key until the hero's step is logged: a frame of the sanitised build may outlast a tap.
bool StepWith(const game_home_t& home, const std::string& window, const std::string& key)
{
    const std::size_t steps = CountLogged(home, "battle: the player steps to cell");
    HoldKey(window, key, true);
    const bool stepped = WaitUntil(30s, [&] { return CountLogged(home, "battle: the player steps to cell") > steps; });
    HoldKey(window, key, false);
    return stepped;
}

// The share of pixels that differ clearly between two pictures of the same size; 1 when they
// cannot be compared.
double ChangedShare(const window_pixels_t& a, const window_pixels_t& b)
{
    if (a.rgb.empty() || a.rgb.size() != b.rgb.size())
        return 1.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const std::uint32_t p = a.rgb[i], q = b.rgb[i];
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        changed += most > 48 ? 1 : 0;
    }
    return static_cast<double>(changed) / static_cast<double>(a.rgb.size());
}

TEST(CavesSaveAndLoad, AGameSavedOnFloorTwoLoadsBackWithTheHeroWhereItStood)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "caves:2"}}, "caves-save");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    // Parked before the battle sees it, the pointer turns nobody when parked there again.
    MovePointer(window, 5, 700);
    ASSERT_TRUE(WaitForStage(home, "caves:2", kStartLimit)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 0; }))
        << SaveLoadLines(home);
    // Out of the way of the menus, which follow the pointer.
    MovePointer(window, 5, 700);

    // A step east; the resume point stored once the player has control again is what a save keeps.
    ASSERT_TRUE(StepWith(home, window, "Right")) << SaveLoadLines(home);
    const std::optional<saved_standing_t> stepped = LastStep(home);
    ASSERT_TRUE(stepped);
    std::optional<saved_standing_t> saved;
    ASSERT_TRUE(WaitUntil(30s, [&] {
        saved = LastStanding(home, "resume point stored");
        return saved && saved->x == stepped->x && saved->z == stepped->z;
    })) << SaveLoadLines(home);
    EXPECT_GT(saved->hp, 0);
    std::this_thread::sleep_for(2s);
    const window_pixels_t before = WindowPixels(window);
    const std::vector<std::string> saved_units = LastUnits(home, "resume point stored");
    EXPECT_GE(saved_units.size(), 2u) << "the companion and the floor's enemies";

    // F6, Save (the first entry), the first panel (the quick slot, empty: no question), then the
    // "saved" box and the screen close again.
    const std::filesystem::path file = home.writable() / "save" / "save001.dat";
    ASSERT_TRUE(OpenSystemMenuOverTheFloor(window)) << "F6 opened no menu";
    const std::size_t cyan = MenuCyanPixels(window);
    PressKeysSlowly(window, {"Return"});
    ASSERT_TRUE(WaitForMoreMenuCyan(window, cyan, 20s)) << "the save screen";
    PressKeysSlowly(window, {"Return"});
    ASSERT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(file); }))
        << SaveLoadLines(home) << SaveFolderListing(home);
    // Named after its floor on the save screens, not after the entrance.
    EXPECT_TRUE(WaitUntil(10s, [&] { return Logged(home, "save001.dat as \"Lantern Caves  2F\""); }))
        << SaveLoadLines(home);
    PressKeysSlowly(window, {"Return", "Escape"});

    // F6, Load (the second entry), the saved panel, and yes to the question. A key a slow frame
    // dropped starts the sequence again from the floor.
    const auto loaded = [&] { return CountLogged(home, "[demo] caves: the saved battle is back on floor 2") > 0; };
    for (int attempt = 0; attempt < 3 && !loaded(); ++attempt) {
        ShowTheFloorAgain(window, MeanBrightness(before));
        OpenSystemMenuOverTheFloor(window);
        LoadFirstPanelFromSystemMenu(window);
        WaitUntil(60s, loaded);
    }
    ASSERT_TRUE(loaded()) << SaveLoadLines(home);
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 1; }))
        << SaveLoadLines(home);

    const std::optional<saved_standing_t> restored = LastStanding(home, "saved battle restored");
    ASSERT_TRUE(restored) << SaveLoadLines(home);
    EXPECT_EQ(restored->x, saved->x) << "the hero stands where it was saved";
    EXPECT_EQ(restored->z, saved->z);
    EXPECT_EQ(restored->hp, saved->hp);
    EXPECT_EQ(restored->max_hp, saved->max_hp);
    EXPECT_EQ(LastUnits(home, "saved battle restored"), saved_units) << "the floor's units as they were saved";

    // Once the floor's title has gone the floor looks as it did when it was saved.
    std::this_thread::sleep_for(5s);
    const double share = ChangedShare(before, WindowPixels(window));
    EXPECT_LT(share, 0.05) << "the loaded floor's picture differs from the saved one";

    // The player has the hero: a Right press steps it one cell east.
    MovePointer(window, 5, 700);
    ASSERT_TRUE(StepWith(home, window, "Right")) << SaveLoadLines(home);
    const std::optional<saved_standing_t> next = LastStep(home);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->x, restored->x + 1);
    EXPECT_EQ(next->z, restored->z);

    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(kEndLimit).exited) << game.output();
    ExpectNoProblemLogged(home);

    // Started again, the title's Load brings the same floor back from the slot.
    game_t again(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "caves-load");
    const std::string second = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(second.empty()) << again.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] title: shown") > 0; }))
        << home.log_bytes();
    MovePointer(second, 5, 700);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] title: load", [&] {
        PressKeysSlowly(second, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Return"});
    }));
    // The load screen's cursor follows the pointer: onto the first panel (the quick slot), Return,
    // and Yes (the question's first row) to the question.
    std::this_thread::sleep_for(3s);
    MovePointer(second, kQuickPanelX, kQuickPanelY);
    std::this_thread::sleep_for(2s);
    const std::size_t screen = MenuCyanPixels(second);
    PressKeysSlowly(second, {"Return"});
    EXPECT_TRUE(WaitForMoreMenuCyan(second, screen, 20s)) << "the question before loading";
    PressKeysSlowly(second, {"Return"});
    ASSERT_TRUE(WaitUntil(90s, [&] { return CountLogged(home, "battle: the player has control") > 0; }))
        << SaveLoadLines(home);
    const std::optional<saved_standing_t> reloaded = LastStanding(home, "saved battle restored");
    ASSERT_TRUE(reloaded) << SaveLoadLines(home);
    EXPECT_EQ(reloaded->x, saved->x);
    EXPECT_EQ(reloaded->z, saved->z);
    EXPECT_EQ(reloaded->hp, saved->hp);
    EXPECT_EQ(LastUnits(home, "saved battle restored"), saved_units);
    EXPECT_EQ(CountLogged(home, "[demo] caves: the saved battle is back on floor 2"), 1u);
    CloseAndConfirmQuit(again, second);
    EXPECT_TRUE(again.wait(kEndLimit).exited) << again.output();
    ExpectNoProblemLogged(home);
}

}  // namespace
