// The system menus in the running game, driven by the player's keys: F6 opens the system menu
// over a dimmed, blurred picture of the opening; Escape gives the scene back as it was; the
// menu's Save entry saves into a slot through the save screen, and its Load entry loads it back
// after the question, with no error logged; closing the window asks before the game ends.
// The cases that only look at the opening's scene share one start of the game; the cases that
// save and load start their own over an empty save folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr auto kStartLimit = 120s;


std::string SystemMenuReachSecondPage(const game_home_t& home)
{
    const std::string window = WaitForGameWindow(60s);
    if (window.empty() || !ChooseNewGame(home, window)) return {};
    if (!WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] opening: page 1") > 0; })) return {};
    if (!RepeatUntilLogged(home, "[demo] opening: page 2", [&] { PressKeysSlowly(window, {"Return"}); })) return {};
    return window;
}

// The opening turns a page on the player's Return: the scene reads its keys (no menu over it).
bool SystemMenuTurnsAPage(const game_home_t& home, const std::string& window)
{
    return RepeatUntilLogged(home, "[demo] opening: page", [&] { PressKeysSlowly(window, {"Return"}); });
}

// One game at the opening's second page, shared by the cases that leave it at the scene. The
// opening has pages enough for each of them to turn one; a case that fails ends it, and the next
// case starts a new one.
struct system_menu_run_t {
    game_home_t home;
    game_t game{home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "system-menu"};
    std::string window = SystemMenuReachSecondPage(home);
};

class SystemMenu : public ::testing::Test {
protected:
    static system_menu_run_t& SharedRun()
    {
        if (!Shared() || !Shared()->game.running()) Shared() = std::make_unique<system_menu_run_t>();
        return *Shared();
    }

    void TearDown() override
    {
        if (HasFailure()) Shared().reset();
    }

    // A case with a start of its own ends the shared game first: the window found is then its own.
    static void EndSharedRun()
    {
        if (Shared() && Shared()->game.running() && !Shared()->window.empty()) {
            CloseAndConfirmQuit(Shared()->game, Shared()->window);
        }
        Shared().reset();
    }

    static void TearDownTestSuite() { EndSharedRun(); }

private:
    static std::unique_ptr<system_menu_run_t>& Shared()
    {
        static std::unique_ptr<system_menu_run_t> run;
        return run;
    }
};

// Waits until the picture has stayed near one brightness for a moment and returns it.
double SteadyBrightness(const std::string& window)
{
    double last = -1, now = MeanBrightness(WindowPixels(window));
    for (int i = 0; i < 40 && std::abs(now - last) > 0.5; ++i) {
        std::this_thread::sleep_for(250ms);
        last = now;
        now = MeanBrightness(WindowPixels(window));
    }
    return now;
}

// F6 opens the system menu: the scene's brightness before it, once the scene is dimmed beneath
// the menu; nothing when it was not.
std::optional<double> SystemMenuOpenWithF6(const std::string& window)
{
    const double scene = SteadyBrightness(window);
    PressKeysSlowly(window, {"F6"});
    const bool dimmed = WaitUntil(20s, [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < scene * 0.8;
    });
    return dimmed ? std::optional<double>(scene) : std::nullopt;
}

// True once the scene shows as bright as before the menus opened.
bool SystemMenuSceneBack(const std::string& window, double scene, std::chrono::milliseconds limit)
{
    return WaitUntil(limit, [&] { return MeanBrightness(WindowPixels(window)) > scene * 0.9; });
}

// The rows of text a centred box or menu shows: runs of pixel rows in the middle of the screen
// that hold light text, apart from the dimmed scene around them (a scroll bar's thumb alone is too
// narrow to count).
int TextRowsShown(const window_pixels_t& pixels)
{
    int rows = 0, gap = 2;
    for (int y = 0; y < pixels.height; ++y) {
        int light = 0;
        for (int x = 400; x < 880 && x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            if (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 450) ++light;
        }
        if (light < 12) {
            ++gap;
            continue;
        }
        if (gap >= 2) ++rows;
        gap = 0;
    }
    return rows;
}

// The open system menu's first entry, Save, opens the save screen, whose first panel (the quick
// slot, empty: no question) takes the save: true once its file is written. The screen drops keys
// sent before it opened; its lit tab shows in the menus' cyan once it has. The menu puts the
// pointer on its lit row when it first draws its rows, over a later panel of the save screen,
// which would take the cursor there: once the rows show, the pointer is moved aside.
bool SystemMenuSaveFromMenu(const std::string& window, const std::filesystem::path& saves)
{
    WaitUntil(20s, [&] { return TextRowsShown(WindowPixels(window)) >= 7; }, kPicturePoll);
    MovePointer(window, 5, 700);
    const std::size_t cyan = MenuCyanPixels(window);
    PressKeysSlowly(window, {"Return"});
    if (!WaitForMoreMenuCyan(window, cyan, 20s)) return false;
    PressKeysSlowly(window, {"Return"});
    return WaitUntil(30s, [&] { return std::filesystem::exists(saves / "save001.dat"); });
}

// F6, then the save into the quick slot: the scene's brightness before the menu once the save
// file is written; nothing when it was not.
std::optional<double> SystemMenuSaveIntoQuickSlot(const std::string& window, const std::filesystem::path& saves)
{
    const std::optional<double> scene = SystemMenuOpenWithF6(window);
    if (!scene || !SystemMenuSaveFromMenu(window, saves)) return std::nullopt;
    return scene;
}

// The "saved" box, then the save screen, close; the system menu closed with the save. A slow
// frame may drop the Escape while the box still closes: sent again until the scene shows.
bool SystemMenuCloseSavedBox(const std::string& window, double scene)
{
    PressKeysSlowly(window, {"Return"});
    bool back = false;
    for (int attempt = 0; attempt < 3 && !back; ++attempt) {
        PressKeysSlowly(window, {"Escape"});
        back = SystemMenuSceneBack(window, scene, 10s);
    }
    return back;
}

TEST_F(SystemMenu, F6OpensItOverTheDimmedSceneAndEscapeGivesTheSceneBack)
{
    system_menu_run_t& run = SharedRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    ASSERT_FALSE(window.empty()) << run.game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    const double scene = SteadyBrightness(window);
    ASSERT_GT(scene, 20.0) << "the opening shows a picture";

    PressKeysSlowly(window, {"F6"});
    EXPECT_TRUE(WaitUntil(20s, [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < scene * 0.8;
    })) << "the scene is dimmed beneath the menu";
    const double menu = SteadyBrightness(window);
    EXPECT_GT(menu, scene * 0.3) << "the scene still shows, blurred";
    EXPECT_LT(menu, scene * 0.8);

    PressKeysSlowly(window, {"Escape"});
    EXPECT_TRUE(WaitUntil(20s, [&] { return MeanBrightness(WindowPixels(window)) > scene * 0.9; }))
        << "the scene comes back";
    EXPECT_TRUE(SystemMenuTurnsAPage(home, window)) << "the scene reads its keys again";
    EXPECT_TRUE(MissingOrFailedLines(home.log_lines()).empty());
}

// The message window's MENU button at the 1280 x 720 client size: the bar is drawn from the
// window's bottom left, MENU's cell 56 x 20 at (948, -30) from there; its middle.
constexpr int kSystemMenuButtonX = 948 + 28;
constexpr int kSystemMenuButtonY = 720 - 30 + 10;

TEST_F(SystemMenu, ClickingTheMenuButtonOpensItOverTheDimmedScene)
{
    system_menu_run_t& run = SharedRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    ASSERT_FALSE(window.empty()) << run.game.output() << home.log_bytes();
    ASSERT_EQ(WindowSize(window), "1280x720");
    MovePointer(window, kSystemMenuButtonX, kSystemMenuButtonY);
    const double scene = SteadyBrightness(window);
    ASSERT_GT(scene, 20.0) << "the opening shows a picture";

    const auto dimmed = [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < scene * 0.8;
    };
    // A click landing while the page still types is taken by the page: clicked again then.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ClickPointer(window, 1);
        opened = WaitUntil(10s, dimmed);
    }
    ASSERT_TRUE(opened) << "the scene is dimmed beneath the menu" << home.log_bytes();
    const double menu = SteadyBrightness(window);
    EXPECT_GT(menu, scene * 0.3) << "the scene still shows, blurred";
    EXPECT_LT(menu, scene * 0.8);

    // It is the system menu: its first entry, Save, opens the save screen, whose first panel
    // takes a save.
    MovePointer(window, 5, 700);
    const std::filesystem::path saves = home.writable() / "save";
    EXPECT_TRUE(SystemMenuSaveFromMenu(window, saves)) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return CountLogged(home, "[demo] system_voice: post_save") == 1; }));
    EXPECT_TRUE(MissingOrFailedLines(home.log_lines()).empty());
    EXPECT_TRUE(SystemMenuCloseSavedBox(window, scene)) << "the scene comes back";
    EXPECT_TRUE(SystemMenuTurnsAPage(home, window)) << "the scene reads its keys again";
}

// F6's menu shows its seven entries, and the question on closing the window shows its text and
// both answers; No gives the scene back.
void ExpectMenuAndQuitQuestionShowEveryRow(game_t& game, const std::string& window)
{
    MovePointer(window, 5, 700);
    const std::optional<double> scene = SystemMenuOpenWithF6(window);
    ASSERT_TRUE(scene) << "F6 opened no menu";
    int rows = 0;
    EXPECT_TRUE(WaitUntil(20s, [&] { return (rows = TextRowsShown(WindowPixels(window))) >= 7; }, kPicturePoll))
        << "the system menu shows " << rows << " of its 7 rows";
    PressKeysSlowly(window, {"Escape"});
    ASSERT_TRUE(SystemMenuSceneBack(window, *scene, 20s)) << "the scene comes back";

    // The opening may have moved on meanwhile: the question is measured against the scene as it
    // stands now.
    const double before = SteadyBrightness(window);
    SendKeys(window, "alt+F4");
    // The scene's own message rows count too: the question is read once it dims the scene.
    ASSERT_TRUE(WaitUntil(20s, [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < before * 0.8;
    })) << "the question stands over the dimmed scene";
    EXPECT_TRUE(WaitUntil(20s, [&] { return (rows = TextRowsShown(WindowPixels(window))) >= 3; }, kPicturePoll))
        << "the quit question shows " << rows << " of its 3 rows";
    PressKeysSlowly(window, {"n"});
    EXPECT_TRUE(WaitUntil(20s, [&] { return MeanBrightness(WindowPixels(window)) > before * 0.9; }))
        << "No gives the scene back";
    EXPECT_TRUE(game.running());
}

// Each box and menu is tall enough for all of its rows.
TEST_F(SystemMenu, ItsMenuAndTheQuitQuestionShowEveryRow)
{
    system_menu_run_t& run = SharedRun();
    ASSERT_FALSE(run.window.empty()) << run.game.output() << run.home.log_bytes();
    ExpectMenuAndQuitQuestionShowEveryRow(run.game, run.window);
}

// The same in a Japanese session, whose texts and answers ("はい", "いいえ") are its own.
TEST_F(SystemMenu, InJapaneseItsMenuAndTheQuitQuestionShowEveryRow)
{
    EndSharedRun();
    game_home_t home;
    ASSERT_TRUE(home.set_main_setting(u"Language", 1041));
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "system-menu-japanese");
    const std::string window = SystemMenuReachSecondPage(home);
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    ExpectMenuAndQuitQuestionShowEveryRow(game, window);
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited) << game.output();
}

// Alt+Enter only switches the screen mode, to full screen and back: its Enter does not also turn
// the opening's page, which a plain Enter does afterwards.
TEST_F(SystemMenu, AltEnterSwitchesTheScreenModeWithoutTurningThePage)
{
    system_menu_run_t& run = SharedRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    ASSERT_FALSE(window.empty()) << run.game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    // The page is typed out by now: an Enter taken by the scene would turn it.
    std::this_thread::sleep_for(3s);
    const std::size_t pages = CountLogged(home, "[demo] opening: page");
    for (int i = 0; i < 2; ++i) {
        HoldKey(window, "alt", true);
        PressKeysSlowly(window, {"Return"});
        HoldKey(window, "alt", false);
        // Nothing drawn or logged tells that a switch is done (see the test stage's suite).
        std::this_thread::sleep_for(3s);
    }
    EXPECT_EQ(CountLogged(home, "[demo] opening: page"), pages) << LinesWith(home, {"[demo] opening"});
    EXPECT_TRUE(SystemMenuTurnsAPage(home, window)) << "a plain Enter still turns the page";
}

// Last of the cases that share the game: it ends it.
TEST_F(SystemMenu, ClosingTheWindowAsksOverTheDimmedSceneAndNoPlaysOn)
{
    system_menu_run_t& run = SharedRun();
    const game_home_t& home = run.home;
    const std::string& window = run.window;
    game_t& game = run.game;
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    MovePointer(window, 5, 700);
    const double scene = SteadyBrightness(window);
    ASSERT_GT(scene, 20.0) << "the opening shows a picture";

    SendKeys(window, "alt+F4");
    ASSERT_TRUE(WaitUntil(20s, [&] {
        const double now = MeanBrightness(WindowPixels(window));
        return now > 0 && now < scene * 0.8;
    })) << "the question stands over the dimmed scene";
    EXPECT_TRUE(game.running()) << "closing asks first";
    PressKeysSlowly(window, {"n"});
    EXPECT_TRUE(WaitUntil(20s, [&] { return MeanBrightness(WindowPixels(window)) > scene * 0.9; }))
        << "No gives the scene back";
    EXPECT_TRUE(game.running());
    EXPECT_TRUE(SystemMenuTurnsAPage(home, window));

    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0);
}

TEST_F(SystemMenu, ItsSaveAndLoadEntriesSaveASlotAndLoadItBack)
{
    EndSharedRun();
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "system-menu-saves");
    const std::string window = SystemMenuReachSecondPage(home);
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    MovePointer(window, 5, 700);

    // Save: the first entry, then the first panel of the save screen (the quick slot, empty:
    // no question), then the "saved" box.
    const std::filesystem::path saves = home.writable() / "save";
    const std::optional<double> scene = SystemMenuSaveIntoQuickSlot(window, saves);
    ASSERT_TRUE(scene.has_value()) << home.log_bytes();
    EXPECT_TRUE(WaitUntil(10s, [&] { return std::filesystem::exists(saves / "save001.bmp"); }));
    EXPECT_TRUE(WaitUntil(10s, [&] { return CountLogged(home, "[demo] system_voice: post_save") == 1; }));
    EXPECT_TRUE(SystemMenuCloseSavedBox(window, *scene)) << "the scene comes back";
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }));

    // Load: the second entry, the saved panel, Yes. The load screen shows its lit tab in the
    // menus' cyan once it has opened, and the question over it changes how much of it shows. A
    // slow machine may still drop a key: the sequence is then tried again from the scene.
    const std::size_t entrances = CountLogged(home, kOpeningEntered);
    const auto loaded = [&] { return CountLogged(home, kOpeningEntered) > entrances; };
    for (int attempt = 0; attempt < 3 && !loaded(); ++attempt) {
        const std::optional<double> before = SystemMenuOpenWithF6(window);
        LoadFirstPanelFromSystemMenu(window);
        if (WaitUntil(30s, loaded)) break;
        PressKeysSlowly(window, {"Escape", "Escape", "Escape"});
        SystemMenuSceneBack(window, before.value_or(*scene), 20s);
    }
    ASSERT_TRUE(loaded()) << home.log_bytes();
    EXPECT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 3", [&] { PressKeysSlowly(window, {"Return"}); }))
        << "back at the saved page";

    const auto lines = home.log_lines();
    for (const std::string& line : lines) EXPECT_EQ(line.find("saveload"), std::string::npos) << line;
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
    CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(60s).exited);
}

// The save screen's grid at the 1280 x 720 client size: two columns of five 500 x 96 panels
// from (140, 110); a panel's middle.
std::pair<int, int> SystemMenuPanelMiddle(int column, int row) { return {140 + 500 * column + 250, 110 + 96 * row + 48}; }

TEST_F(SystemMenu, ASaveDraggedWithThePointerMovesToTheEmptyPanelItIsDroppedOn)
{
    EndSharedRun();
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "system-menu-drag");
    const std::string window = SystemMenuReachSecondPage(home);
    ASSERT_FALSE(window.empty()) << game.output() << home.log_bytes();
    ASSERT_EQ(WindowSize(window), "1280x720");
    MovePointer(window, 5, 700);

    // The quick slot (the first panel) gets a save through the save screen; then the box and
    // the screen close.
    const std::filesystem::path saves = home.writable() / "save";
    const std::optional<double> scene = SystemMenuSaveIntoQuickSlot(window, saves);
    ASSERT_TRUE(scene.has_value()) << home.log_bytes();
    EXPECT_TRUE(SystemMenuCloseSavedBox(window, *scene)) << "the scene comes back";

    // Back on the save screen the panel is held, moved a little within itself, carried to the
    // right column's third panel (slot 7) and let go there: no question, the save moves. The
    // game reads the pointer once a frame and tells a drag from a click by the pointer's path
    // while the button is held; nothing it draws or logs marks each step as seen, so the steps
    // are paced for a slow frame.
    const auto [fromX, fromY] = SystemMenuPanelMiddle(0, 0);
    const auto [toX, toY] = SystemMenuPanelMiddle(1, 2);
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        SystemMenuOpenWithF6(window);
        const std::size_t cyan = MenuCyanPixels(window);
        PressKeysSlowly(window, {"Return"});
        WaitForMoreMenuCyan(window, cyan, 20s);
        MovePointer(window, fromX, fromY);
        std::this_thread::sleep_for(1s);
        HoldPointerButton(window, 1, true);
        std::this_thread::sleep_for(1s);
        MovePointer(window, fromX + 30, fromY);
        std::this_thread::sleep_for(1s);
        for (int step = 1; step <= 4; ++step) {
            MovePointer(window, fromX + 30 + (toX - fromX - 30) * step / 4, fromY + (toY - fromY) * step / 4);
            std::this_thread::sleep_for(500ms);
        }
        std::this_thread::sleep_for(1s);
        HoldPointerButton(window, 1, false);
        moved = WaitUntil(20s, [&] { return std::filesystem::exists(saves / "save008.dat"); });
        PressKeysSlowly(window, {"Escape", "Escape"});
        SystemMenuSceneBack(window, *scene, 20s);
    }
    EXPECT_TRUE(moved) << home.log_bytes();
    EXPECT_FALSE(std::filesystem::exists(saves / "save001.dat")) << "moved, not copied";
    EXPECT_TRUE(MissingOrFailedLines(home.log_lines()).empty());
    EXPECT_TRUE(CloseAndConfirmQuit(game, window).exited);
}

}  // namespace
