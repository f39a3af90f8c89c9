// Saving and loading through the window menu's File popup with the player's keys: a game saved
// on a page of the opening lands in its slot file with its picture, the newest save's load item
// is drawn bold, and loading a save brings the opening back at that page after the player said
// yes to the question. Quick save and quick load use slot 0. A quick save made while the opening
// waits on its lantern loads back there, with a caption that names the place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The menu opens from the top edge's left part, so that its four levels lie side by side.
constexpr int kMenuX = 100;
// The slot items' level, right of the Load popup; its rows are 30 pixels high from y 16.
constexpr int kSlotItemsLeft = 760;
constexpr int kFirstRowTop = 16;
constexpr int kRowHeight = 30;

std::pair<int, int> WindowPoint(const std::string& window, int x, int y)
{
    int width = 1280, height = 720;
    std::sscanf(WindowSize(window).c_str(), "%dx%d", &width, &height);
    return {x * width / 1280, y * height / 720};
}

// Starts the game and reads the opening to its second page, where saving is allowed.
std::string ReachSecondPage(const game_home_t& home)
{
    const std::string window = WaitForGameWindow(60s);
    if (window.empty() || !ChooseNewGame(home, window)) return {};
    if (!WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] opening: page 1") > 0; })) return {};
    if (!RepeatUntilLogged(home, "[demo] opening: page 2", [&] { PressKeysSlowly(window, {"Return"}); })) return {};
    return window;
}

bool OpenWindowMenu(const std::string& window)
{
    MovePointer(window, kMenuX, 300);
    const std::size_t scene = WindowMenuFramePixelsNow(window, 0);
    MovePointer(window, kMenuX, 0);
    return WaitUntil(60s, [&] { return WindowMenuFramePixelsNow(window, 0) > scene + 200; });
}

// Saves into a slot of the first ten through File > Save > Save slots 1.
bool SaveToSlot(const std::string& window, int slot)
{
    if (!OpenWindowMenu(window)) return false;
    std::vector<std::string> keys{"Return", "Down", "Return", "Return"};
    keys.insert(keys.end(), static_cast<std::size_t>(slot), "Down");
    keys.push_back("Return");
    return PressKeysSlowly(window, keys);
}

// The saves and loads left no error in the log; Alt+F4 ends the game.
void ExpectCleanEnd(const game_home_t& home, game_t& game, const std::string& window)
{
    const auto lines = home.log_lines();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("saveload"), std::string::npos) << line;
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(60s).exited);
}

// Light text pixels in a row of the slot items' level.
std::size_t RowTextPixels(const rothmel::image::image_t& picture, int row)
{
    std::size_t found = 0;
    const int top = kFirstRowTop + row * kRowHeight;
    for (int y = top; y < top + kRowHeight; ++y)
        for (int x = kSlotItemsLeft; x < static_cast<int>(picture.info.width); ++x) {
            const std::uint8_t* bgra = &picture.data[(std::size_t(y) * picture.info.width + std::size_t(x)) * 4];
            if (bgra[0] + bgra[1] + bgra[2] > 600) ++found;
        }
    return found;
}

TEST(SaveSlots, FileMenuSavesAPageAndLoadsItBack)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "save-slots");
    const std::string window = ReachSecondPage(home);
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();

    // Slot 5 (file save006), then slot 6 a little later.
    const std::filesystem::path saves = home.writable() / "save";
    ASSERT_TRUE(SaveToSlot(window, 5)) << game.output();
    ASSERT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(saves / "save006.dat"); })) << home.log_bytes();
    // The picture is written after the save itself.
    EXPECT_TRUE(WaitUntil(10s, [&] { return std::filesystem::exists(saves / "save006.bmp"); }));
    // The "saved" box goes with a key.
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));
    ASSERT_TRUE(SaveToSlot(window, 6)) << game.output();
    ASSERT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(saves / "save007.dat"); })) << home.log_bytes();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));

    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));

    // File > Load > Load slots 1: both saves are listed with their date and caption, the newer
    // one bold; the cursor stands on the first one that can be loaded.
    ASSERT_TRUE(OpenWindowMenu(window)) << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return", "Return", "Return"}));
    rothmel::image::image_t shot;
    ASSERT_TRUE(WaitUntil(60s, [&] {
        shot = Decode(ShootNow(home, window));
        return shot.info.width > 0 && RowTextPixels(shot, 5) > 200;
    })) << "the slot items' level";
    const std::size_t older = RowTextPixels(shot, 5);
    const std::size_t newer = RowTextPixels(shot, 6);
    EXPECT_GT(older, 200u) << "the date and caption of slot 5";
    EXPECT_GT(newer, older * 11 / 10) << "slot 6 drawn bold";
    EXPECT_GT(older, RowTextPixels(shot, 4) * 2) << "an empty slot's short text";

    const std::size_t entrances = CountLogged(home, kOpeningEntered);
    const std::size_t cyan = MenuCyanPixels(window);
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));
    // Yes to the question before loading, once it shows.
    EXPECT_TRUE(WaitForMoreMenuCyan(window, cyan, 20s)) << "the question before loading";
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kOpeningEntered) > entrances; }))
        << home.log_bytes();
    // Back at the saved page: the next one is page 3 again.
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));
    ExpectCleanEnd(home, game, window);
}

// File > Quick save writes slot 0 (save001) with its picture, asking nothing; File > Quick load
// brings the opening back at the saved page once the player said yes. Quick load is grayed, and passed over by the keys, until a
// quick save exists.
TEST(QuickSave, TheFileMenuSavesAndLoadsSlotZero)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "quick-save");
    const std::string window = ReachSecondPage(home);
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();

    // Load, Save, then Quick save past the separator and the grayed Quick load.
    const std::filesystem::path saves = home.writable() / "save";
    ASSERT_TRUE(OpenWindowMenu(window)) << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return", "Down", "Down", "Return"}));
    ASSERT_TRUE(WaitUntil(30s, [&] { return std::filesystem::exists(saves / "save001.dat"); })) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return std::filesystem::exists(saves / "save001.bmp"); }));

    const auto [awayX, awayY] = WindowPoint(window, 640, 400);
    MovePointer(window, awayX, awayY);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));
    // Load, Save, then Quick load, which the quick save made available.
    const std::size_t entrances = CountLogged(home, kOpeningEntered);
    const std::size_t cyan = MenuCyanPixels(window);
    ASSERT_TRUE(OpenWindowMenu(window)) << game.output();
    ASSERT_TRUE(PressKeysSlowly(window, {"Return", "Down", "Down", "Return"}));
    // Yes to the question before loading, once it shows.
    EXPECT_TRUE(WaitForMoreMenuCyan(window, cyan, 20s)) << "the question before loading";
    ASSERT_TRUE(PressKeysSlowly(window, {"Return"}));
    ASSERT_TRUE(WaitUntil(60s, [&] { return CountLogged(home, kOpeningEntered) > entrances; })) << home.log_bytes();
    MovePointer(window, awayX, awayY);
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }))
        << "back at page 2, the next one is page 3";

    for (const auto& entry : std::filesystem::directory_iterator(saves)) {
        const std::string name = entry.path().filename().string();
        // save950.dat is the title's gallery marks, which the opening's pictures write.
        EXPECT_TRUE(name == "save001.dat" || name == "save001.bmp" || name == "save980.dat" || name == "save950.dat")
            << "no other slot: " << name;
    }
    ExpectCleanEnd(home, game, window);
}

// File > Quick save (past the separator and Quick load, grayed before the first quick save):
// true once slot 0's file is written.
bool QuickSaveNow(const game_home_t& home, const std::string& window)
{
    const std::filesystem::path file = home.writable() / "save" / "save001.dat";
    std::filesystem::remove(file);
    return OpenWindowMenu(window) && PressKeysSlowly(window, {"Return", "Down", "Down", "Return"}) &&
           WaitUntil(30s, [&] { return std::filesystem::exists(file); });
}

// File > Quick load once a quick save exists, and yes to the question: true once the opening has
// been entered again at that label.
bool QuickLoadNow(const game_home_t& home, const std::string& window, const std::string& label)
{
    const std::string entered = "[demo] opening: entered at label " + label;
    const std::size_t entrances = CountLogged(home, entered.c_str());
    const std::size_t cyan = MenuCyanPixels(window);
    if (!OpenWindowMenu(window) || !PressKeysSlowly(window, {"Return", "Down", "Down", "Return"})) return false;
    if (!WaitForMoreMenuCyan(window, cyan, 20s)) return false;
    return PressKeysSlowly(window, {"Return"}) &&
           WaitUntil(60s, [&] { return CountLogged(home, entered.c_str()) > entrances; });
}

// The caption a save file's header holds, as the save dump prints it.
std::string SaveCaption(const std::filesystem::path& file)
{
    const std::string command = std::string(ROTHMEL_DATATOOL_PROGRAM) + " save-dump '" + file.string() + "' 2>&1";
    std::string dump;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) dump.append(buffer, got);
        ::pclose(pipe);
    }
    const std::size_t at = dump.find("caption \"");
    if (at == std::string::npos) return dump;
    const std::size_t from = at + 9;
    return dump.substr(from, dump.find('"', from) - from);
}

// The sum of red, green and blue over the lantern the opening offers (96 x 128 about (1152, 432)).
long LanternBrightness(const std::string& window)
{
    const window_pixels_t pixels = WindowPixels(window);
    long sum = 0;
    for (int y = 384; y < 480 && y < pixels.height; ++y)
        for (int x = 1120; x < 1184 && x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            sum += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
        }
    return sum;
}

// A game saved while the opening waits on the lantern loads back there, not at its first page;
// the slot's caption names the place; then the arrow keys light the lantern and Enter picks it.
TEST(OpeningLanternSave, ASaveAtTheLanternLoadsBackThereAndTheKeysPickIt)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "lantern-save");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_EQ(WindowSize(window), "1280x720");
    ASSERT_TRUE(ChooseNewGame(home, window)) << game.output();
    ASSERT_TRUE(WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] opening: page 1") > 0; })) << home.log_bytes();
    HoldKey(window, "Control_L", true);
    const bool asked = WaitUntil(60s, [&] { return CountLogged(home, "[demo] opening: asks how to go on") > 0; });
    HoldKey(window, "Control_L", false);
    ASSERT_TRUE(asked) << "Ctrl skips to the choice";
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: chose", [&] { PressKeysSlowly(window, {"Return"}); }));
    MovePointer(window, 640, 300);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: 3 pages read", [&] { PressKeysSlowly(window, {"Return"}); }));

    ASSERT_TRUE(QuickSaveNow(home, window)) << home.log_bytes();
    EXPECT_EQ(SaveCaption(home.writable() / "save" / "save001.dat"), "The lantern");
    MovePointer(window, 640, 300);
    const std::size_t firstPages = CountLogged(home, "[demo] opening: page 1");
    const std::size_t offers = CountLogged(home, "[demo] opening: 3 pages read");
    ASSERT_TRUE(QuickLoadNow(home, window, "lantern")) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, "[demo] opening: 3 pages read") > offers; }))
        << "the lantern is offered again";
    EXPECT_EQ(CountLogged(home, "[demo] opening: page 1"), firstPages) << "the load went back to the first page";

    // The pointer rests away from the lantern (whose glow fades out in a few frames once the
    // pointer has left it); Right puts the focus on it, which lights it.
    // The reference is taken once the picture holds still: on a slow machine the loaded scene
    // may still be drawing the lantern in a second after the load.
    MovePointer(window, 640, 300);
    std::this_thread::sleep_for(1s);
    long unlit = 0;
    WaitUntil(20s, [&] {
        const long before = LanternBrightness(window);
        std::this_thread::sleep_for(500ms);
        unlit = LanternBrightness(window);
        return unlit > 0 && std::labs(unlit - before) * 50 <= unlit;
    });
    PressKeysSlowly(window, {"Right"});
    long lit = 0;
    EXPECT_TRUE(WaitUntil(10s, [&] {
        lit = LanternBrightness(window);
        return lit > unlit * 6 / 5;
    })) << "the focused lantern is lit: " << lit << " against " << unlit;
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: the lantern was chosen (1)",
                                  [&] { PressKeysSlowly(window, {"Return"}); }));
    ExpectCleanEnd(home, game, window);
}

}  // namespace
