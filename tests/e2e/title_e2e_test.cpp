// The demo's title in the real program: after the prologue it animates in with its six items;
// the keys move the pointer between them, a hovered item pulses blue, and New Game picked with
// the keys plays the opening. The gallery keeps its pictures locked until the opening shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The title's menu: six rows of 320 x 64 from (480, 300) of the 1280 x 720 screen.
constexpr int kMenuLeft = 480;
constexpr int kMenuTop = 300;
constexpr int kRowHeight = 64;
// The middle of the gallery page's picture (256 x 144 from (512, 240)).
constexpr int kGalleryPictureX = 640;
constexpr int kGalleryPictureY = 312;
// The middles of the gallery page's buttons: BACK, < and >, 128 x 64 each from (352, 520),
// (544, 520) and (704, 520).
constexpr int kGalleryBackX = 416;
constexpr int kGalleryNextX = 768;
constexpr int kGalleryButtonsY = 552;

std::string LogText(const game_home_t& home)
{
    std::string text;
    for (const std::string& line : home.log_lines()) text += line + "\n";
    return text;
}

// How a run's staff roll keeps time: by default a test clock at three times the wall clock, so
// that the roll ends sooner; or, as a player without a sound device has it, the wall clock.
enum class roll_clock_t { fast_test_clock, wall_clock };

std::map<std::string, std::string> TitleEnvironment(roll_clock_t clock)
{
    std::map<std::string, std::string> env{{"ROTHMEL_TEST_BOX_ANSWERS", ""}};
    if (clock == roll_clock_t::fast_test_clock) env["ROTHMEL_TEST_MUSIC_CLOCK"] = "3";
    return env;
}

// A home whose player has seen the staff roll before, which may then be cut short.
const game_home_t& RollSeenBefore(const game_home_t& home)
{
    EXPECT_TRUE(home.set_main_setting(u"StaffSkip", 1));
    return home;
}

struct title_run_t {
    title_run_t() = default;
    // A run on the wall clock, as a player without a sound device has it; rollSeen: the player
    // has seen the staff roll before.
    explicit title_run_t(bool rollSeen) : game{rollSeen ? RollSeenBefore(home) : home, TitleEnvironment(roll_clock_t::wall_clock), "title"} {}

    game_home_t home;
    game_t game{home, TitleEnvironment(roll_clock_t::fast_test_clock), "title"};
    std::string window = WaitForGameWindow(kStartLimit);

    bool shown()
    {
        return !window.empty() && WaitUntil(kStartLimit, [&] { return CountLogged(home, "[demo] title: shown") > 0; });
    }
};

// The cases that look at the title and leave it showing share one start (a case that fails ends
// it, and the next one starts anew); the others start their own.
class TitleScreen : public ::testing::Test {
protected:
    static title_run_t& SharedRun()
    {
        if (!Shared() || !Shared()->game.running()) Shared() = std::make_unique<title_run_t>();
        return *Shared();
    }

    void TearDown() override
    {
        if (HasFailure()) Shared().reset();
    }

    // A case with a start of its own ends the shared game first: the window found is then its own.
    static void EndSharedRun() { Shared().reset(); }

    static void TearDownTestSuite() { EndSharedRun(); }

private:
    static std::unique_ptr<title_run_t>& Shared()
    {
        static std::unique_ptr<title_run_t> run;
        return run;
    }
};

// Blue over red and green in a small patch: the pulse adds blue only.
double BlueExcess(const window_pixels_t& pixels, int x, int y)
{
    double excess = 0;
    int count = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) continue;
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(py) * pixels.width + px];
            const double b = rgb & 0xFF, r = (rgb >> 16) & 0xFF;
            excess += b - r;
            ++count;
        }
    return count == 0 ? 0 : excess / count;
}

// How many bright pixels each row of the window holds.
std::vector<int> BrightRows(const window_pixels_t& pixels)
{
    std::vector<int> rows(static_cast<std::size_t>(std::max(pixels.height, 0)));
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            if (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 3 * 160) ++rows[static_cast<std::size_t>(y)];
        }
    return rows;
}

// The upward shift (0 to 240 rows) that best lays the earlier rows onto the later ones.
int UpwardShift(const std::vector<int>& earlier, const std::vector<int>& later)
{
    int best = 0;
    long bestScore = -1;
    for (int shift = 0; shift <= 240; ++shift) {
        long score = 0;
        for (std::size_t y = static_cast<std::size_t>(shift); y < earlier.size() && y < later.size(); ++y)
            score += static_cast<long>(std::min(earlier[y], later[y - static_cast<std::size_t>(shift)]));
        if (score > bestScore) {
            bestScore = score;
            best = shift;
        }
    }
    return best;
}

// The brightness of the strip just past the menu's right edge and of the picture a little further
// right; true once the strip is the darker, as the menu's drop shadow makes it where the menu has
// come to rest.
bool TitleMenuShadowed(const std::string& window, std::uint32_t& shadow, std::uint32_t& clear)
{
    const int y = kMenuTop + 3 * kRowHeight;
    const int shadowX = kMenuLeft + 320 + 3, clearX = kMenuLeft + 320 + 30;
    const auto brightness = [](std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
    const window_pixels_t pixels = WindowPixels(window);
    if (pixels.width < clearX || pixels.height < y) return false;
    shadow = brightness(pixels.rgb[static_cast<std::size_t>(y) * pixels.width + shadowX]);
    clear = brightness(pixels.rgb[static_cast<std::size_t>(y) * pixels.width + clearX]);
    return clear > 0 && shadow * 10 < clear * 8;
}

// Waits until the title's menu has come in and takes the player's input.
bool WaitForTitleMenu(const std::string& window)
{
    std::uint32_t shadow = 0, clear = 0;
    return WaitUntil(30s, [&] { return TitleMenuShadowed(window, shadow, clear); });
}

// The load screen's page bar at the 1280 x 720 client size: its names stand in the rows 80 to 97.
constexpr int kPageNamesTop = 80;
constexpr int kPageNamesBottom = 98;
// Its twelve tabs and the label "Page" before them.
constexpr int kPageBarNames = 13;

// The names in the page bar: runs of columns holding light text, apart from each other by more
// than a letter's gap (a frame's edge is too narrow to count).
int PageBarNames(const window_pixels_t& pixels)
{
    constexpr int kLetterGap = 5, kNarrowest = 4;
    int names = 0, width = 0, gap = kLetterGap + 1;
    for (int x = 0; x < pixels.width; ++x) {
        bool light = false;
        for (int y = kPageNamesTop; y < kPageNamesBottom && y < pixels.height && !light; ++y) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x];
            light = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 450;
        }
        if (!light) {
            ++gap;
            continue;
        }
        if (gap > kLetterGap) {
            if (width >= kNarrowest) ++names;
            width = 1;
        } else {
            width += gap + 1;
        }
        gap = 0;
    }
    return width >= kNarrowest ? names + 1 : names;
}

// Pixels of a part of the panels without text or pictures (right of the left column's texts,
// over its two lowest panels, where the title's menu stands beneath) that differ from the part's
// own most common colour: the panels' ground is one colour when nothing shows through it.
std::size_t PanelGroundSpeckles(const window_pixels_t& pixels)
{
    std::map<std::uint32_t, std::size_t> counts;
    std::vector<std::uint32_t> part;
    for (int y = 405; y <= 590 && y < pixels.height; ++y)
        for (int x = 545; x <= 635 && x < pixels.width; ++x) {
            part.push_back(pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x]);
            ++counts[part.back()];
        }
    if (part.empty()) return 0;
    const std::uint32_t common =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    const auto channel = [](std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    return static_cast<std::size_t>(std::count_if(part.begin(), part.end(), [&](std::uint32_t rgb) {
        int difference = 0;
        for (const int shift : {0, 8, 16}) difference += std::abs(channel(rgb, shift) - channel(common, shift));
        return difference > 24;
    }));
}

}  // namespace

TEST_F(TitleScreen, ShowsAfterThePrologueAndNewGamePlaysTheOpening)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    EXPECT_EQ(CountLogged(run.home, "[demo] opening: entered"), 0u) << "the opening waits for New Game";
    ASSERT_TRUE(ChooseNewGame(run.home, run.window));
    EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(run.home, kOpeningEntered) > 0; }));
    EXPECT_EQ(CountLogged(run.home, "Title: AddItem error."), 0u);
    EXPECT_EQ(CountLogged(run.home, "Title: LoadFlag error."), 0u);
}

TEST_F(TitleScreen, AHoveredItemPulsesBlue)
{
    title_run_t& run = SharedRun();
    ASSERT_TRUE(run.shown()) << run.game.output();
    // Over the third row once the menu has slid in; the hover picture alone is steady, the pulse
    // over it rises and falls about once a second.
    ASSERT_TRUE(WaitForTitleMenu(run.window));
    const int x = kMenuLeft + 160, y = kMenuTop + 2 * kRowHeight + 32;
    MovePointer(run.window, x, y);
    double low = 1e9, high = -1e9;
    WaitUntil(30s, [&] {
        const double blue = BlueExcess(WindowPixels(run.window), x, y + 20);
        low = std::min(low, blue);
        high = std::max(high, blue);
        return high - low > 20;
    });
    EXPECT_GT(high - low, 20) << "blue over red between " << low << " and " << high;
}

// The menu casts its drop shadow: the strip just past its right edge is darker than the picture
// a little further right, which the shadow does not reach.
TEST_F(TitleScreen, TheMenuIsShadowedPastItsRightEdge)
{
    title_run_t& run = SharedRun();
    ASSERT_TRUE(run.shown()) << run.game.output();
    MovePointer(run.window, 10, 10);
    std::uint32_t shadow = 0, clear = 0;
    EXPECT_TRUE(WaitUntil(30s, [&] { return TitleMenuShadowed(run.window, shadow, clear); }))
        << "shadow " << shadow << ", beside it " << clear;
}

// Picks Staff roll, the fifth item, with the keys: true once the roll has started.
bool StartStaffRoll(title_run_t& run)
{
    return RepeatUntilLogged(run.home, "[demo] title: staff roll", [&] {
               PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Down", "Return"});
           }) &&
           WaitUntil(30s, [&] { return CountLogged(run.home, "[demo] start: staff roll true") > 0; });
}

// True once two pictures a moment apart show the credits' lines moved up.
bool CreditsMoveUp(const std::string& window, int& shift)
{
    return WaitUntil(30s, [&] {
        const std::vector<int> earlier = BrightRows(WindowPixels(window));
        std::this_thread::sleep_for(300ms);
        const std::vector<int> later = BrightRows(WindowPixels(window));
        const bool lit = std::count_if(later.begin(), later.end(), [](int n) { return n > 0; }) > 10;
        shift = UpwardShift(earlier, later);
        return lit && shift > 0;
    });
}

// Staff roll, the fifth item: the credits scroll up to the music's clock and, once they have
// ended, the title shows again.
TEST_F(TitleScreen, TheStaffRollScrollsAndEndsBackAtTheTitle)
{
    title_run_t& run = SharedRun();
    ASSERT_TRUE(run.shown()) << run.game.output();
    const std::size_t titlesShown = CountLogged(run.home, "[demo] title: shown");
    ASSERT_TRUE(StartStaffRoll(run)) << LogText(run.home);
    int shift = 0;
    EXPECT_TRUE(CreditsMoveUp(run.window, shift)) << "the credits' lines did not move up (shift " << shift << ")";
    EXPECT_TRUE(WaitUntil(90s, [&] { return CountLogged(run.home, "[demo] title: shown") > titlesShown; }))
        << "the title did not come back after the roll\n" << LogText(run.home);
    EXPECT_EQ(CountLogged(run.home, "SCRIPT"), 0u);
}

// Without a sound device the music's time stands still: a first viewing, which cannot be cut
// short, still scrolls on the wall clock and ends by itself (its 30 seconds and the fade).
TEST(StaffRollWithoutSound, AFirstViewingScrollsOnTheClockAndEnds)
{
    title_run_t run(false);
    ASSERT_TRUE(run.shown()) << run.game.output();
    const std::size_t titlesShown = CountLogged(run.home, "[demo] title: shown");
    ASSERT_TRUE(StartStaffRoll(run)) << LogText(run.home);
    int shift = 0;
    EXPECT_TRUE(CreditsMoveUp(run.window, shift)) << "the credits' lines did not move up (shift " << shift << ")";
    EXPECT_TRUE(WaitUntil(120s, [&] { return CountLogged(run.home, "[demo] title: shown") > titlesShown; }))
        << "the title did not come back after the roll\n" << LogText(run.home);
}

// A player who has seen the roll before ends it with Escape or the right button, also without a
// sound device: the title is back long before the roll's 30 seconds have run.
TEST(StaffRollWithoutSound, EscapeOrTheRightButtonEndsARollSeenBefore)
{
    for (const bool right_button : {false, true}) {
        SCOPED_TRACE(right_button ? "right button" : "Escape");
        title_run_t run(true);
        ASSERT_TRUE(run.shown()) << run.game.output();
        const std::size_t titlesShown = CountLogged(run.home, "[demo] title: shown");
        ASSERT_TRUE(StartStaffRoll(run)) << LogText(run.home);
        int shift = 0;
        ASSERT_TRUE(CreditsMoveUp(run.window, shift)) << "the roll runs";
        const auto cancelled = std::chrono::steady_clock::now();
        if (right_button) {
            MovePointer(run.window, 640, 360);
            ClickPointer(run.window, 3);
        } else {
            PressKeysSlowly(run.window, {"Escape"});
        }
        EXPECT_TRUE(WaitUntil(60s, [&] { return CountLogged(run.home, "[demo] title: shown") > titlesShown; }));
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 20s) << "the roll ran to its end\n" << LogText(run.home);
    }
}

TEST_F(TitleScreen, TheGalleryShowsLockedPicturesBeforeTheOpening)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    // The gallery is the fourth item: Up to the top, then three rows down.
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] title: gallery", [&] {
        PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Return"});
    }));
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(run.home, "[demo] title: gallery page 1 (entry flags 0, 0)") > 0; }));
}

// The gallery with every entry open once the title shows: the keyword typed on the title, then
// Gallery, the fourth item. False when the title or the page did not show.
bool InTheWholeGallery(title_run_t& run)
{
    if (!run.shown() || !WaitForTitleMenu(run.window) || !PressKeysSlowly(run.window, {"z", "e", "p", "h", "w", "i", "c", "k"})) return false;
    const std::size_t pages = CountLogged(run.home, "(entry flags 255, 255)");
    return RepeatUntilLogged(run.home, "[demo] title: gallery",
                             [&] { PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Return"}); }) &&
           WaitUntil(20s, [&] { return CountLogged(run.home, "(entry flags 255, 255)") > pages; });
}

// Rests the pointer on a point of the page: the page reads the pointer once a frame, and nothing
// the game draws or logs tells when a frame has seen it there.
void RestPointerOn(const std::string& window, int x, int y)
{
    MovePointer(window, x, y);
    std::this_thread::sleep_for(1s);
}

// True once the window shows a picture other than the gallery page for a second: most of its
// pixels differ from the page, at once and a second later.
bool AFullPictureShowsForASecond(const std::string& window, const rothmel::image::image_t& page)
{
    const std::size_t most = static_cast<std::size_t>(page.info.width) * page.info.height / 2;
    const auto covered = [&](const rothmel::image::image_t& now) { return DifferingPixels(page, now) > most; };
    if (!WaitForPicture(window, 20s, covered)) return false;
    std::this_thread::sleep_for(1s);
    return covered(WindowPicture(window));
}

// The first page holds the cave mouth's picture: a click picks it and the picture view shows it
// over the whole screen, for its two seconds and once; then the gallery takes the pointer again,
// and Return on the picture opens the view as the click does.
TEST_F(TitleScreen, TheKeywordOpensTheGalleryAndItsPictureShows)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(InTheWholeGallery(run)) << run.game.output() << LogText(run.home);
    RestPointerOn(run.window, kGalleryPictureX, kGalleryPictureY);
    const rothmel::image::image_t page = WindowPicture(run.window);
    ClickPointer(run.window, 1);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "[demo] title_cg: entrance") > 0; })) << LogText(run.home);
    EXPECT_TRUE(AFullPictureShowsForASecond(run.window, page)) << "the picture view showed no picture";
    EXPECT_EQ(CountLogged(run.home, "gallery page 2"), 0u) << "the click reached the page arrows";
    EXPECT_TRUE(WaitUntil(20s, [&] { return CountLogged(run.home, "[demo] title: back from the picture view") > 0; }));
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(CountLogged(run.home, "[demo] title_cg: entrance"), 1u) << "the picture view came back again and again";
    EXPECT_TRUE(RepeatUntilLogged(run.home, "[demo] title_cg: showing the picture", [&] { PressKeysSlowly(run.window, {"Return"}); }))
        << "Return on the picture opened no view\n" << LogText(run.home);
    EXPECT_TRUE(AFullPictureShowsForASecond(run.window, page)) << "Return's picture view showed no picture";
    EXPECT_EQ(CountLogged(run.home, "SCRIPT"), 0u);
}

// The second page's entry holds three scenes: its replay menu lists them, and the first, chosen
// with Return, replays over the whole screen before the gallery comes back.
TEST_F(TitleScreen, TheGallerysReplayMenuReplaysTheChosenScene)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(InTheWholeGallery(run)) << run.game.output() << LogText(run.home);
    ASSERT_TRUE(RepeatUntilLogged(run.home, "gallery page 2", [&] {
        RestPointerOn(run.window, kGalleryNextX, kGalleryButtonsY);
        ClickPointer(run.window, 1);
    })) << LogText(run.home);
    RestPointerOn(run.window, kGalleryPictureX, kGalleryPictureY);
    const rothmel::image::image_t page = WindowPicture(run.window);
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] title: replaying cave", [&] {
        ClickPointer(run.window, 1);
        std::this_thread::sleep_for(2s);
        PressKeysSlowly(run.window, {"Return"});
    })) << LogText(run.home);
    EXPECT_TRUE(AFullPictureShowsForASecond(run.window, page)) << "the replay showed nothing\n" << LogText(run.home);
    // The page's caption band, above the picture whose state and balloon the pointer changes.
    EXPECT_TRUE(WaitUntil(20s, [&] { return DifferingPixelsIn(page, WindowPicture(run.window), 0, 0, 1280, 150) < 100; }))
        << "the gallery did not come back";
    EXPECT_EQ(CountLogged(run.home, "SCRIPT"), 0u);
}

// The gallery's BACK button, Escape and the right button each go back to the title's main page.
TEST_F(TitleScreen, BackEscapeOrTheRightButtonLeaveTheGallery)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(InTheWholeGallery(run)) << run.game.output() << LogText(run.home);
    const auto leaves = [&](const char* how, const std::function<void()>& input) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(RepeatUntilLogged(run.home, "[demo] title: back to the main page", input)) << LogText(run.home);
        // Gallery again, from the main page's first item.
        EXPECT_TRUE(RepeatUntilLogged(run.home, "[demo] title: gallery", [&] {
            PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Return"});
        }));
        std::this_thread::sleep_for(1s);
    };
    leaves("BACK", [&] {
        RestPointerOn(run.window, kGalleryBackX, kGalleryButtonsY);
        ClickPointer(run.window, 1);
    });
    leaves("Escape", [&] { PressKeysSlowly(run.window, {"Escape"}); });
    leaves("right button", [&] {
        RestPointerOn(run.window, 200, 600);
        ClickPointer(run.window, 3);
    });
    EXPECT_EQ(CountLogged(run.home, "SCRIPT"), 0u);
}

// Options, the third item, opens the settings dialog over the title.
TEST_F(TitleScreen, OptionsOpensTheSettingsDialog)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] title: options", [&] {
        PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Return"});
    }));
    EXPECT_FALSE(WaitForWindowNamed("Settings", 30s).empty()) << "Options opened no settings dialog\n" << LogText(run.home);
}

// The keys go on from the item the pointer last rested on, also once the pointer has left the
// menu (here below its last row): Down from the second item picks the third, Options, not Exit.
TEST_F(TitleScreen, DownAfterThePointerLeftAnItemPicksTheNextItem)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    ASSERT_TRUE(WaitForTitleMenu(run.window));
    EXPECT_TRUE(RepeatUntilLogged(run.home, "[demo] title: options", [&] {
        MovePointer(run.window, kMenuLeft + 160, kMenuTop + kRowHeight + 32);
        std::this_thread::sleep_for(1s);
        MovePointer(run.window, 1240, 700);
        std::this_thread::sleep_for(1s);
        PressKeysSlowly(run.window, {"Down", "Return"});
    })) << LogText(run.home);
    EXPECT_EQ(CountLogged(run.home, "[demo] title: exit"), 0u);
}

// Exit, the last item, asks first: No keeps the title, Yes ends the game.
TEST_F(TitleScreen, ExitAsksBeforeItEndsTheGame)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    ASSERT_TRUE(WaitForTitleMenu(run.window));
    const std::size_t cyanBefore = MenuCyanPixels(run.window);
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] title: exit", [&] {
        PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Down", "Down", "Down", "Return"});
    }));
    EXPECT_TRUE(WaitForMoreMenuCyan(run.window, cyanBefore, 20s)) << "no question showed";
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(run.game.running()) << "Exit ended the game without asking";
    PressKeysSlowly(run.window, {"n"});
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(run.game.running()) << "No ended the game";
    const exit_t end = CloseAndConfirmQuit(run.game, run.window);
    EXPECT_TRUE(end.exited) << run.game.output();
    EXPECT_EQ(end.code, 0) << run.game.output();
}

// With the pointer off the menu from the start, the first Down lights the first item, New Game,
// and never the nearest one beneath the pointer, Exit: Return then starts a new game. (The pulse
// over a lit row rises and falls, so its colour alone cannot tell the row under load.)
TEST_F(TitleScreen, TheFirstDownWithThePointerOffTheMenuLightsTheFirstItem)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    MovePointer(run.window, 1240, 700);
    ASSERT_TRUE(WaitForTitleMenu(run.window));
    std::this_thread::sleep_for(1s);
    PressKeysSlowly(run.window, {"Down"});
    std::this_thread::sleep_for(1s);
    PressKeysSlowly(run.window, {"Return"});
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(run.home, "[demo] title: new game") > 0; })) << LogText(run.home);
    EXPECT_EQ(CountLogged(run.home, "[demo] title: exit"), 0u);
    EXPECT_EQ(CountLogged(run.home, "[demo] title: load"), 0u);
}

// Load, the second item, opens the load screen over the title: the page bar shows each of its
// names apart ("Auto" and "Suspended" included), and the title's menu beneath does not show
// through the panels.
TEST_F(TitleScreen, LoadOpensTheLoadScreenWithItsPageNamesApartOverASolidGround)
{
    EndSharedRun();
    title_run_t run;
    ASSERT_TRUE(run.shown()) << run.game.output();
    ASSERT_EQ(WindowSize(run.window), "1280x720");
    ASSERT_TRUE(WaitForTitleMenu(run.window));
    ASSERT_TRUE(RepeatUntilLogged(run.home, "[demo] title: load", [&] {
        PressKeysSlowly(run.window, {"Up", "Up", "Up", "Up", "Up", "Up", "Down", "Return"});
    }));
    MovePointer(run.window, 1240, 700);
    int names = 0;
    EXPECT_TRUE(WaitUntil(30s, [&] { return (names = PageBarNames(WindowPixels(run.window))) >= kPageBarNames; }, kPicturePoll))
        << "the page bar shows " << names << " names apart of its " << kPageBarNames;
    EXPECT_EQ(PageBarNames(WindowPixels(run.window)), kPageBarNames);
    EXPECT_EQ(PanelGroundSpeckles(WindowPixels(run.window)), 0u) << "the title's menu shows through the panels";
}

namespace {

using namespace std::chrono_literals;

// The suites' screen refreshes some times a second (tests/virtual_display.sh): the title's frames
// are held to it (a tenth over it at most) instead of drawn as fast as the renderer lets them.
TEST(PacedFrames, TheTitleKeepsToTheScreensRefresh)
{
    const double refresh = e2e::ScreenRefresh();
    ASSERT_GT(refresh, 0.0) << "the screen tells a refresh (VIRTUAL_DISPLAY_HZ of tests/virtual_display.sh)";
    e2e::game_home_t home;
    e2e::game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_FRAME_BEAT", "1"}}, "paced");
    const std::string window = e2e::WaitForGameWindow(e2e::kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(e2e::WaitUntil(e2e::kStartLimit, [&] { return e2e::CountLogged(home, "[demo] title: shown") > 0; })) << home.log_bytes();

    const std::size_t before = e2e::CountLogged(home, "frames presented: ");
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(4s);
    const std::size_t frames = e2e::CountLogged(home, "frames presented: ") - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(frames, 0u);
    // The log is read a moment after the clock: a frame or two of slack.
    EXPECT_LE(static_cast<double>(frames), refresh * 1.1 * seconds + 2.0)
        << frames << " frames in " << seconds << " s at a refresh of " << refresh;

    e2e::CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(game.wait(e2e::kEndLimit).exited) << game.output();
}

}  // namespace
