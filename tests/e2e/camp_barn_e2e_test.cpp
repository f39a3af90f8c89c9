// The barn at the entrance, driven by the player's keys: the sixth row of the entrance's choice
// opens it. Youriki lists the companion with its sheet in the balloon (its green labels drawn at
// the bottom of the screen); its first rank is bought from the purse (300 of the start's 1000),
// the growth report tells what the companion learnt, and Escape leads back to the choice. The
// sheet's resistance line shows the companion's grades in their colours. Youkon
// shows the youkon panel at the left; Left on the first slot's raise step (the slot held 10) sets
// 5 of the pool's 20 aside for it, and "yes" pays 50, plays the development effect and reports the bonus
// reached at 15.
// Records lists the companion and the races the race table marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

constexpr const char* kBarnOffered = "[demo] start: offers the entrance's facilities";

bool BarnLogged(const game_home_t& home, const char* what) { return CountLogged(home, what) > 0; }

// Pixels of a text colour (softened at the letters' edges) in a part of the window.
std::size_t ColourPixelsIn(const window_pixels_t& pixels, std::uint32_t colour, int left, int top, int right, int bottom)
{
    const auto channel = [](std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); };
    std::size_t count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, pixels.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, pixels.width); ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)];
            if (std::abs(channel(rgb, 16) - channel(colour, 16)) < 24 && std::abs(channel(rgb, 8) - channel(colour, 8)) < 24 &&
                std::abs(channel(rgb, 0) - channel(colour, 0)) < 24)
                ++count;
        }
    return count;
}

// Pixels of the green labels (0x3f7f3f) of the sheet and the panels in a part of the window.
std::size_t GreenPixelsIn(const window_pixels_t& pixels, int left, int top, int right, int bottom)
{
    return ColourPixelsIn(pixels, 0x3f7f3f, left, top, right, bottom);
}

// The sheet's labels in the lower third of a 1280 x 720 window, where the balloon stands.
std::size_t SheetLabelPixels(const window_pixels_t& pixels) { return GreenPixelsIn(pixels, 0, pixels.height * 2 / 3, pixels.width, pixels.height); }

// The sheet's resistance grades in the lower third, left of the figure: "Strong" in blue
// (0x0000f0) and "Weak" in red (0xf00000).
std::size_t StrongGradePixels(const window_pixels_t& pixels) { return ColourPixelsIn(pixels, 0x0000f0, 0, pixels.height * 2 / 3, 1000, pixels.height); }
std::size_t WeakGradePixels(const window_pixels_t& pixels) { return ColourPixelsIn(pixels, 0xf00000, 0, pixels.height * 2 / 3, 1000, pixels.height); }

// How wide the drawn run of a colour is in the sheet's lower third, left of the figure (0 when
// none shows): one grade word when the colour is its grade's.
int ColourSpan(const window_pixels_t& pixels, std::uint32_t colour)
{
    const auto channel = [](std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); };
    int first = pixels.width;
    int last = -1;
    for (int y = pixels.height * 2 / 3; y < pixels.height; ++y)
        for (int x = 0; x < std::min(1000, pixels.width); ++x) {
            const std::uint32_t rgb = pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)];
            if (std::abs(channel(rgb, 16) - channel(colour, 16)) < 24 && std::abs(channel(rgb, 8) - channel(colour, 8)) < 24 &&
                std::abs(channel(rgb, 0) - channel(colour, 0)) < 24) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    return last < first ? 0 : last - first + 1;
}

// A grade word stands between its icon and the next one: 32 of the logical screen's 1280 pixels.
int GradeRoom(const window_pixels_t& pixels) { return (32 * pixels.width + 1279) / 1280 + 1; }

// Where the log last put the sharing-out's cursor cell: left, top, width and height in window pixels.
std::optional<std::array<int, 4>> CursorCell(const game_home_t& home, const std::string& cell)
{
    std::string text = home.log_bytes();
    std::erase(text, '\0');
    const std::regex line("Camp: cursor on cell " + cell + " at (-?\\d+),(-?\\d+) size (\\d+),(\\d+)");
    std::optional<std::array<int, 4>> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        found = std::array<int, 4>{std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])};
    return found;
}

// Pixels of a part of the window that stand out from the part's mean colour (text over a plain box).
std::size_t PixelsOffTheMean(const window_pixels_t& pixels, int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pixels.width);
    bottom = std::min(bottom, pixels.height);
    if (right <= left || bottom <= top) return 0;
    const auto at = [&](int x, int y) { return pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)]; };
    std::array<double, 3> mean{};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c) mean[static_cast<std::size_t>(c)] += (at(x, y) >> (8 * c)) & 0xff;
    for (double& m : mean) m /= static_cast<double>((right - left) * (bottom - top));
    std::size_t off = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(static_cast<double>((at(x, y) >> (8 * c)) & 0xff) - mean[static_cast<std::size_t>(c)]) > 16) {
                    ++off;
                    break;
                }
    return off;
}

// The youkon panel's slot titles at the left, about logical (192, 360), above the sheet.
std::size_t PanelTitlePixels(const window_pixels_t& pixels) { return GreenPixelsIn(pixels, 40, 280, 344, 440); }

// The end of the game's log as text, for a failure's message (the log is UTF-16).
std::string LogTail(const game_home_t& home)
{
    std::string text = home.log_bytes();
    std::erase(text, '\0');
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

// The keys once, then the log line once more than before.
bool PressUntilLogged(const game_home_t& home, const std::string& window, const char* line, const std::vector<std::string>& keys)
{
    const std::size_t before = CountLogged(home, line);
    PressKeysSlowly(window, keys);
    return WaitUntil(30s, [&] { return CountLogged(home, line) > before; });
}

// Starts the game at the entrance's choice and opens the barn with the keys. The pointer rests
// where it was put: in the lower left a new menu's first hover took its last row, above
// everything its first.
bool OpenBarn(const game_home_t& home, const std::string& window, int pointer_y = 700)
{
    if (!WaitForStage(home, "camp:choice", kStartLimit)) return false;
    if (!WaitUntil(60s, [&] { return BarnLogged(home, kBarnOffered); })) return false;
    MovePointer(window, pointer_y < 360 ? 1275 : 5, pointer_y);
    // Camp, Shop, Storage, Delivery, Refinery, Barn: the barn's commands are Build up, Youkon,
    // Youriki, Records, Close.
    return PressUntilLogged(home, window, "[demo] camp: barn opened true", {"Down", "Down", "Down", "Down", "Down", "Return"}) &&
           WaitUntil(30s, [&] { return BarnLogged(home, "Camp: command menu with 5 commands"); });
}

TEST(CampBarn, TheCompanionsFirstYourikiRankIsBoughtAndReported)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-barn");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(OpenBarn(home, window)) << LogTail(home);
    const window_pixels_t before = WindowPixels(window);
    const std::size_t green_before = SheetLabelPixels(before);
    const std::size_t strong_before = StrongGradePixels(before);
    const std::size_t weak_before = WeakGradePixels(before);

    // Youriki: the list opens on the companion, whose sheet fills the balloon.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: list of", {"Down", "Down", "Return"})) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: cursor on item 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return SheetLabelPixels(WindowPixels(window)) > green_before + 60; }, kPicturePoll))
        << "the sheet's labels: " << green_before << " green pixels before";
    // Its resistance line grades the companion: strong against one condition, weak to one element.
    EXPECT_TRUE(WaitUntil(30s, [&] {
        const window_pixels_t shown = WindowPixels(window);
        return StrongGradePixels(shown) > strong_before + 10 && WeakGradePixels(shown) > weak_before + 10;
    }, kPicturePoll)) << "the grades: " << strong_before << " blue and " << weak_before << " red pixels before";
    // Each grade word fits its place: none runs under the next icon.
    const window_pixels_t graded = WindowPixels(window);
    EXPECT_LE(ColourSpan(graded, 0x0000f0), GradeRoom(graded)) << "the strong grade's word";
    EXPECT_LE(ColourSpan(graded, 0xf00000), GradeRoom(graded)) << "the weak grade's word";

    // The youriki menu opens on its one open rank; Return buys it.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: youriki rank of 0x01000010 raised to 1, money 700", {"Return", "Return"}))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: growth report for 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(BarnLogged(home, "Learned Weakening Howl.")) << LogTail(home);

    // Escape closes the menus one by one; the choice is offered again.
    const std::size_t offers = CountLogged(home, kBarnOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); }))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kBarnOffered) > offers; })) << LogTail(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

TEST(CampBarn, YoukonIsSharedIntoTheFirstSlotWithThePanelAndTheEffect)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-barn-youkon");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(OpenBarn(home, window, 5)) << LogTail(home);
    const std::size_t green_before = PanelTitlePixels(WindowPixels(window));

    // Youkon: the list opens on the companion; the panel of its three slots stands at the left
    // (logical 192, 360), where nothing stood before.
    PressKeysSlowly(window, {"Down"});
    MovePointer(window, 1275, 5);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: list of", {"Return"})) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: cursor on item 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return PanelTitlePixels(WindowPixels(window)) > green_before + 30; }, kPicturePoll))
        << "the youkon panel's title at the left: " << green_before << " green pixels before";

    // Return opens the companion's menu (Distribute first), Return again the sharing-out.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on row 59", {"Return"})) << LogTail(home);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: sharing out youkon of 0x01000010, pool 20", {"Return"})) << LogTail(home);
    // The sharing-out opens on the first slot's raise step; Right moves to its lower step, Left
    // back, and Left there sets 5 aside for it.
    ASSERT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: cursor on cell 4 0"); })) << LogTail(home);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on cell 7 0", {"Right"})) << LogTail(home);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on cell 4 0", {"Left"})) << LogTail(home);
    // A slow frame can take one Left for two: the Left that came back may have set the 5 aside
    // already, and a further press would set aside 10.
    constexpr const char* kSetAside = "Camp: youkon of 0x01000010 slot 1 pending 5";
    if (!BarnLogged(home, kSetAside)) {
        ASSERT_TRUE(PressUntilLogged(home, window, kSetAside, {"Left"})) << LogTail(home);
    }

    // The grid opens over the status panel at the right, whose texts stand where the Confirm row
    // is: its box hides them, so the Confirm row beside its label is plain.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on cell 4 2", {"Down", "Down"})) << LogTail(home);
    const auto cell = CursorCell(home, "4 2");
    ASSERT_TRUE(cell) << LogTail(home);
    const auto [x, y, w, h] = *cell;
    std::size_t shown_through = 0;
    EXPECT_TRUE(WaitUntil(10s, [&] {
        shown_through = PixelsOffTheMean(WindowPixels(window), x + 2 * w + 2, y + h + 4, x + 5 * w - 2, y + 2 * h - 2);
        return shown_through == 0;
    }, kPicturePoll)) << shown_through << " pixels of text show beside Confirm in its row";

    // Down to Confirm; the question is answered "yes" with Y and Return.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on cell 4 3", {"Down"})) << LogTail(home);
    PressKeysSlowly(window, {"Return"});
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: youkon of 0x01000010 shared out: slots 15 0 0, pool 15, money 950",
                                  [&] { PressKeysSlowly(window, {"y", "Return"}); }))
        << LogTail(home);
    EXPECT_TRUE(BarnLogged(home, "Camp: development effect at")) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: growth report for 0x01000010"); })) << LogTail(home);
    EXPECT_TRUE(BarnLogged(home, "Damage +3%")) << LogTail(home);

    const std::size_t offers = CountLogged(home, kBarnOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); }))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kBarnOffered) > offers; })) << LogTail(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

TEST(CampBarn, RecordsListTheCompanionAndTheMarkedRaces)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "camp:choice"}}, "camp-barn-records");
    const std::string window = WaitForGameWindow(kStartLimit);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(OpenBarn(home, window, 5)) << LogTail(home);

    // Records: its first row is the companion units of the race table, its second the races.
    PressKeysSlowly(window, {"Down", "Down", "Down"});
    MovePointer(window, 1275, 5);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on row 76", {"Return"})) << LogTail(home);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: records list 76 with 1 rows", {"Return"})) << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return BarnLogged(home, "Camp: cursor on item 0x00000000"); })) << LogTail(home);
    // Choosing the companion closes the list; the races list has the companion and three races.
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: cursor on row 76", {"Return"})) << LogTail(home);
    ASSERT_TRUE(PressUntilLogged(home, window, "Camp: records list 77 with 4 rows", {"Down", "Return"})) << LogTail(home);

    const std::size_t offers = CountLogged(home, kBarnOffered);
    EXPECT_TRUE(RepeatUntilLogged(home, "Camp: the last menu closed", [&] { PressKeysSlowly(window, {"Escape"}); }))
        << LogTail(home);
    EXPECT_TRUE(WaitUntil(30s, [&] { return CountLogged(home, kBarnOffered) > offers; })) << LogTail(home);

    CloseAndConfirmQuit(game, window);
    const exit_t end = game.wait(kEndLimit);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(ErrorOrWarningLines(home), std::vector<std::string>{});
}

}  // namespace
