// Saving and loading through the window menu's File popup with the player's keys: a game saved
// on a page of the opening lands in its slot file with its picture, the newest save's load item
// is drawn bold, and loading a save brings the opening back at that page after the player said
// yes to the question. Quick save and quick load use slot 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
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

}  // namespace
