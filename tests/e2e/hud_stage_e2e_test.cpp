// The battle HUD on the test stage (ROTHMEL_TEST_STAGE=battle-view:hud): once the player's HP has
// rolled from 100 to 40 of 100, the drawn bar is green over 40% of its length and dark beyond.
// The stage logs the bar's rectangle in window pixels; the picture is read along its middle row.
// Once the radar shows its corner map, a unit's red marker is drawn where the stage logs its centre.
// The HP numbers read "40/100" from the drawn glyphs: each glyph is matched against the 5 x 7
// characters the demo's number pictures are painted with.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "e2e/game_run.h"
#include "tools/picturegen/picture_recipe.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// The bar as one log line reports it. `right` is treated as exclusive when the row is scanned, so
// the bar's length is `right - left`.
struct hud_bar_t {
    int value = 0, maximum = 0, left = 0, top = 0, right = 0, bottom = 0;
};

// Takes the first log line that yields all six numbers. False means no such line is there yet,
// which lets the test call this again and again while it waits.
bool HudStageBar(const std::vector<std::string>& lines, hud_bar_t& out)
{
    for (const std::string& line : lines) {
        const std::size_t at = line.find("TestStage: hud hp bar ");
        if (at == std::string::npos)
            continue;
        // Parsed into a local first, so `out` changes only when the whole line was read and keeps
        // its old value otherwise.
        hud_bar_t bar;
        if (std::sscanf(line.c_str() + at, "TestStage: hud hp bar %d/%d from %d,%d to %d,%d", &bar.value, &bar.maximum,
                        &bar.left, &bar.top, &bar.right, &bar.bottom) == 6) {
            out = bar;
            return true;
        }
    }
    return false;
}

// The share of the bar's middle row drawn in the bar's green.
double HudStageGreenShare(const rothmel::image::image_t& picture, const hud_bar_t& bar)
{
    const int y = (bar.top + bar.bottom) / 2;
    int green = 0;
    // The pixel is read without a bounds check, so the caller has to make sure the rectangle lies
    // inside the picture first.
    for (int x = bar.left; x < bar.right; ++x) {
        const std::uint8_t* p = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
        // Bytes are in the order blue, green, red: `p[1]` must be strong while `p[0]` and `p[2]`
        // stay weak, so white or grey pixels don't count as green.
        if (p[1] > 150 && p[0] < 110 && p[2] < 110)
            ++green;
    }
    // With `left` 100 and `right` 300, 80 green pixels give 80 / 200 = 0.4. An empty or reversed
    // rectangle gives 0.0 instead of a division by zero.
    return bar.right > bar.left ? static_cast<double>(green) / (bar.right - bar.left) : 0.0;
}

TEST(HudStage, TheHpBarAtFortyOfAHundredFillsFortyPercent)
{
    // Declared before `game`, so it is destroyed after it and outlives the program that uses it.
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:hud"}}, "hud");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:hud", 90s)) << home.log_bytes();
    hud_bar_t bar;
    // The picture may be taken only after this line is logged, as the rectangle to sample comes
    // from it.
    ASSERT_TRUE(WaitUntil(90s, [&] { return HudStageBar(home.log_lines(), bar); })) << home.log_bytes();
    const auto picture = Decode(ShootNow(home, window));
    // The log is copied before the game is asked to quit, so the check for missing or failed lines
    // at the end leaves out whatever is logged while closing.
    const auto lines = home.log_lines();
    // The game is closed before the checks on the bar, since a failing ASSERT leaves the test at
    // once.
    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    EXPECT_EQ(bar.value, 40);
    EXPECT_EQ(bar.maximum, 100);
    // At 21 pixels or more, one pixel weighs less than the 0.05 tolerance used below (1 / 21 is
    // about 0.048).
    ASSERT_GT(bar.right - bar.left, 20) << bar.left << " " << bar.right;
    // The cast also turns a negative coordinate into a huge number, which fails the comparison.
    ASSERT_LT(static_cast<std::uint32_t>(bar.right), picture.info.width);
    ASSERT_LT(static_cast<std::uint32_t>(bar.bottom), picture.info.height);
    EXPECT_NEAR(HudStageGreenShare(picture, bar), 0.4, 0.05);
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
}

struct hud_blip_t {
    int x = 0, y = 0;
};

// Accepts the first marker line that parses, whichever unit it belongs to; the unit and kind are
// read only to get to the coordinates.
bool HudStageBlip(const std::vector<std::string>& lines, hud_blip_t& out)
{
    for (const std::string& line : lines) {
        const std::size_t at = line.find("TestStage: hud radar marker of unit ");
        int unit = 0, kind = 0;
        // The `npos` test must come first: it keeps `sscanf` from being handed a pointer far
        // outside the line.
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "TestStage: hud radar marker of unit %d kind %d at %d,%d", &unit, &kind,
                        &out.x, &out.y) == 4)
            return true;
    }
    return false;
}

// Every pixel of a small square around the centre is the marker's red (the picture is BGRA).
bool HudStageRedAround(const rothmel::image::image_t& picture, const hud_blip_t& blip)
{
    // Two pixels to each side make a 5 x 5 square, and a single pixel of another colour fails it.
    for (int y = blip.y - 2; y <= blip.y + 2; ++y)
        for (int x = blip.x - 2; x <= blip.x + 2; ++x) {
            const std::uint8_t* p = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
            if (p[2] < 180 || p[1] > 90 || p[0] > 90)
                return false;
        }
    return true;
}

TEST(HudStage, TheRadarShowsAMarkerAtItsUnitsCell)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:hud"}}, "hud");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:hud", 90s)) << home.log_bytes();
    hud_blip_t blip;
    ASSERT_TRUE(WaitUntil(120s, [&] { return HudStageBlip(home.log_lines(), blip); })) << home.log_bytes();
    const auto picture = Decode(ShootNow(home, window));
    const auto lines = home.log_lines();
    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    // These four limits keep the whole square inside the picture: the smallest centre allowed, 3,
    // samples from 1, and the largest sample, centre + 2, stays below the width or height.
    ASSERT_GT(blip.x, 2);
    ASSERT_GT(blip.y, 2);
    ASSERT_LT(static_cast<std::uint32_t>(blip.x + 2), picture.info.width);
    ASSERT_LT(static_cast<std::uint32_t>(blip.y + 2), picture.info.height);
    const std::uint8_t* centre = &picture.data[(static_cast<std::size_t>(blip.y) * picture.info.width + blip.x) * 4];
    EXPECT_TRUE(HudStageRedAround(picture, blip)) << "at " << blip.x << "," << blip.y << " the picture's BGR is "
                                                  << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
}

struct hud_glyph_box_t {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads the boxes of the first glyph line, separated by blanks, in the order logged. A malformed
// box or an empty list returns false, so the waiting test tries again.
bool HudStageGlyphs(const std::vector<std::string>& lines, std::vector<hud_glyph_box_t>& out)
{
    for (const std::string& line : lines) {
        const std::size_t at = line.find("TestStage: hud hp glyphs ");
        if (at == std::string::npos)
            continue;
        // 25 is the length of the prefix searched for above, its trailing blank included; the two
        // must change together.
        std::istringstream boxes(line.substr(at + 25));
        std::string box;
        // The same vector is passed on each try, so boxes left by an earlier one are dropped
        // first.
        out.clear();
        while (boxes >> box) {
            hud_glyph_box_t glyph;
            if (std::sscanf(box.c_str(), "%d,%d,%d,%d", &glyph.left, &glyph.top, &glyph.right, &glyph.bottom) != 4)
                return false;
            out.push_back(glyph);
        }
        return !out.empty();
    }
    return false;
}

// The character whose 5 x 7 pattern differs least from the glyph's lit cells (sampled at each
// cell's centre), or '?' when even the best one differs in more than three cells.
char HudStageReadGlyph(const rothmel::image::image_t& picture, const hud_glyph_box_t& box)
{
    // Fractional cell sizes let any box size map onto the pattern. A box from 100 to 110 has cells
    // 2 wide, so column 3 is sampled at 100 + 3.5 * 2 = 107.
    const double cellWidth = (box.right - box.left) / 5.0;
    const double cellHeight = (box.bottom - box.top) / 7.0;
    char best = '?';
    // Starting at 4 with a strict comparison below means a candidate needs three differences or
    // fewer to replace the '?'. On a tie the earlier candidate stays.
    int fewest = 4;
    for (const char candidate : std::string("0123456789/+%")) {
        const std::uint8_t* rows = picturegen::CaptionGlyphRows(candidate);
        int differing = 0;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                const int x = box.left + static_cast<int>((c + 0.5) * cellWidth);
                const int y = box.top + static_cast<int>((r + 0.5) * cellHeight);
                const std::uint8_t* p = &picture.data[(static_cast<std::size_t>(y) * picture.info.width + x) * 4];
                // Lit means a channel sum above 420 of 765, an average above 140, whatever the
                // hue.
                const bool lit = p[0] + p[1] + p[2] > 420;
                // Bit 4 of a row is its leftmost cell, so column 0 shifts by 4 and column 4 by 0.
                // A mismatch adds one.
                differing += lit != (((rows[r] >> (4 - c)) & 1) != 0);
            }
        if (differing < fewest) {
            fewest = differing;
            best = candidate;
        }
    }
    return best;
}

TEST(HudStage, ThePlayersHpReadsWithASlashBetweenItsNumbers)
{
    game_home_t home;
    game_t game(home, {{"ROTHMEL_TEST_BOX_ANSWERS", ""}, {"ROTHMEL_TEST_STAGE", "battle-view:hud"}}, "hud");
    const std::string window = WaitForGameWindow(60s);
    ASSERT_FALSE(window.empty()) << game.output();
    ASSERT_TRUE(WaitForStage(home, "battle-view:hud", 90s)) << home.log_bytes();
    std::vector<hud_glyph_box_t> glyphs;
    ASSERT_TRUE(WaitUntil(90s, [&] { return HudStageGlyphs(home.log_lines(), glyphs); })) << home.log_bytes();
    const auto picture = Decode(ShootNow(home, window));
    const auto lines = home.log_lines();
    const exit_t end = CloseAndConfirmQuit(game, window);
    EXPECT_TRUE(end.exited) << game.output();
    EXPECT_EQ(end.code, 0) << game.output();
    std::string read;
    for (const hud_glyph_box_t& glyph : glyphs) {
        // Checked per glyph before it is sampled, because the reader indexes the picture
        // unchecked.
        ASSERT_GE(glyph.right - glyph.left, 5) << "a glyph of at least one pixel a cell";
        ASSERT_GE(glyph.left, 0);
        ASSERT_GE(glyph.top, 0);
        ASSERT_LT(static_cast<std::uint32_t>(glyph.right), picture.info.width);
        ASSERT_LT(static_cast<std::uint32_t>(glyph.bottom), picture.info.height);
        read += HudStageReadGlyph(picture, glyph);
    }
    // The characters are joined in logged order, so a missing, extra or misplaced glyph fails
    // here, as does one read as '?'.
    EXPECT_EQ(read, "40/100");
    EXPECT_TRUE(MissingOrFailedLines(lines).empty());
}

}  // namespace
