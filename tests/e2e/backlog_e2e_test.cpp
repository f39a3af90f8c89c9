// The opening's backlog as the player reads it back (Up after the inscription): the voice marks
// stand left of their lines, a colour change keeps its letters single, and the inscription
// keeps the second font it was typed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "e2e/game_run.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The backlog's four slots are a quarter of the 720 lines each; a slot's line lies below its name.
constexpr int kSlotHeight = 180;
constexpr int kLineTop = 45;
constexpr int kLineBottom = 95;

struct backlog_rgb_t {
    int r, g, b;
};

backlog_rgb_t BacklogPixel(const window_pixels_t& p, int x, int y)
{
    const std::uint32_t c = p.rgb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
    return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

bool IsWhiteText(backlog_rgb_t c) { return c.r >= 230 && c.g >= 230 && c.b >= 230; }
// The voice mark's pale yellow.
bool IsVoiceYellow(backlog_rgb_t c) { return c.r > 140 && c.g > 120 && c.b < c.r - 70; }
// The guide's "[ffc040]" words.
bool IsTagOrange(backlog_rgb_t c) { return c.r > 200 && c.g > 140 && c.g < 220 && c.b < 120; }
// The inscription's warm colour on its page.
bool IsInscriptionWarm(backlog_rgb_t c) { return c.r > 220 && c.g > 180 && c.g < 240 && c.b > 100 && c.b < 180; }

template <class Is>
int CountIn(const window_pixels_t& p, int left, int top, int right, int bottom, Is is)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, p.width); ++x)
            if (is(BacklogPixel(p, x, y))) ++count;
    return count;
}

// The first and last column in the band holding a pixel of the kind; {-1, -1} when none.
template <class Is>
std::pair<int, int> ColumnsIn(const window_pixels_t& p, int top, int bottom, Is is)
{
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < p.width; ++x) {
        if (CountIn(p, x, top, x + 1, bottom, is) == 0) continue;
        if (columns.first < 0) columns.first = x;
        columns.second = x;
    }
    return columns;
}

// The widest run of tag orange in the rows of the stem of the first orange letter, a "T", under
// its bar: one stroke when the letter is drawn once, a smear when its shadow and outline took
// the colour too.
int OrangeStemWidth(const window_pixels_t& p, int top, int bottom)
{
    const int first = ColumnsIn(p, top, bottom, IsTagOrange).first;
    if (first < 0) return -1;
    int barRow = -1;
    int barRight = first;
    for (int y = top; y < bottom && barRow < 0; ++y) {
        int x = first;
        while (x < first + 8 && !IsTagOrange(BacklogPixel(p, x, y))) ++x;
        int end = x;
        while (end < p.width && IsTagOrange(BacklogPixel(p, end, y))) ++end;
        if (end - x >= 10) {
            barRow = y;
            barRight = end;
        }
    }
    if (barRow < 0) return -1;
    int widest = 0;
    for (int y = barRow + 4; y < barRow + 14 && y < bottom; ++y) {
        int run = 0;
        for (int x = first; x < barRight; ++x) {
            run = IsTagOrange(BacklogPixel(p, x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

// Prints the game's log when the test failed, also when an assertion ended it early.
struct log_on_failure_t {
    const game_home_t& home;
    ~log_on_failure_t()
    {
        if (::testing::Test::HasFailure())
            for (const std::string& line : home.log_lines()) std::printf("%s\n", line.c_str());
    }
};

TEST(Backlog, MarksStandLeftOfTheLinesTagsColourOnlyTheWordsAndTheInscriptionKeepsItsFont)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, "backlog");
    const log_on_failure_t log_printer{home};
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(ChooseNewGame(home, window)) << home.log_bytes();
    ASSERT_TRUE(WaitUntil(120s, [&] { return CountLogged(home, "[demo] opening: page 1") > 0; })) << home.log_bytes();
    // The pointer rests on the scroll bar's column, away from the slots.
    MovePointer(window, 1270, 360);
    for (const char* page : {"[demo] opening: page 2", "[demo] opening: page 3", "[demo] opening: page 4"})
        ASSERT_TRUE(RepeatUntilLogged(home, page, [&] { PressKeysSlowly(window, {"Return"}); })) << page;
    // The inscription is typed out: its warm letters stop changing.
    window_pixels_t inscription;
    int warm = -1;
    ASSERT_TRUE(WaitUntil(60s, [&] {
        const int before = warm;
        inscription = WindowPixels(window);
        warm = inscription.width == 1280 ? CountIn(inscription, 0, 560, 1280, 720, IsInscriptionWarm) : -1;
        return warm > 1500 && warm == before;
    }, 1s)) << "the inscription typed out in its warm colour";
    const auto [pageLeft, pageRight] = ColumnsIn(inscription, 560, 720, IsInscriptionWarm);
    ASSERT_TRUE(RepeatUntilLogged(home, "[demo] opening: page 5", [&] { PressKeysSlowly(window, {"Return"}); }));

    // Up opens the backlog on the newest four: the first three pages and the inscription.
    window_pixels_t backlog;
    const auto shown = [&] {
        backlog = WindowPixels(window);
        return backlog.width == 1280 && CountIn(backlog, 200, 0, 1000, kSlotHeight, IsWhiteText) > 300 &&
               CountIn(backlog, 200, 3 * kSlotHeight, 1280, 720, IsWhiteText) > 300;
    };
    for (int attempt = 0; attempt < 5 && !shown(); ++attempt) {
        PressKeysSlowly(window, {"Up"});
        WaitUntil(8s, shown, kPicturePoll);
    }
    ASSERT_TRUE(shown()) << "the backlog shows its entries";
    std::this_thread::sleep_for(2s);  // the fade in ends
    backlog = WindowPixels(window);

    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const int top = slot * kSlotHeight + kLineTop;
        const int bottom = slot * kSlotHeight + kLineBottom;
        const int lineStart = ColumnsIn(backlog, top, bottom, IsWhiteText).first;
        ASSERT_GT(lineStart, 100) << "white text in the slot's line: "
                                  << CountIn(backlog, 0, top, 1280, bottom, IsWhiteText) << " pixels, in the slot: "
                                  << CountIn(backlog, 0, slot * kSlotHeight, 1280, (slot + 1) * kSlotHeight, IsWhiteText);
        EXPECT_GT(CountIn(backlog, lineStart - 60, top - 10, lineStart - 2, bottom, IsVoiceYellow), 20)
            << "the voice mark before the line";
        EXPECT_EQ(CountIn(backlog, lineStart, top - 10, lineStart + 24, bottom, IsVoiceYellow), 0)
            << "nothing of the mark over the first letter";
    }
    const int stem = OrangeStemWidth(backlog, kSlotHeight + kLineTop, kSlotHeight + kLineBottom);
    EXPECT_GT(stem, 0) << "the guide's coloured words";
    EXPECT_LE(stem, 3) << "the coloured T drawn once, its shadow and outline dark";

    const auto [logLeft, logRight] = ColumnsIn(backlog, 3 * kSlotHeight + kLineTop, 720, IsWhiteText);
    const int pageWidth = pageRight - pageLeft;
    EXPECT_NEAR(logRight - logLeft, pageWidth, pageWidth / 16) << "the inscription as wide as on its page";

    CloseAndConfirmQuit(game, window);
    game.wait(60s);
    if (HasFailure())
        std::printf("page %d..%d, backlog %d..%d, stem %d\n", pageLeft, pageRight, logLeft, logRight, stem);
}

}  // namespace
