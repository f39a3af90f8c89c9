// The drawn cursor sheets against the records they serve: every cell the game cuts out lies in
// the picture, the hidden mode stays clear, arrows point at their hot spots and animation
// frames differ.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "app/cursor.h"
#include "tools/cursorsheet/cursor_sheet.h"
#include "tools/datatool/cursor_table.h"

namespace {

using rothmel::cursorsheet::DrawCursorSheet;
using rothmel::cursorsheet::sheet_t;

// The top byte of an ARGB pixel: 0x80FF0000 gives 128.
std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

// Copies one cell's pixels row by row, placed by the same CursorCellOf the tests check. Cells of
// one record have equal size, so two results can be compared directly as vectors.
std::vector<std::uint32_t> Cell(const sheet_t& sheet, const CursorRecord& r, int mode, int frame)
{
    const CursorCell c = CursorCellOf(r, mode, frame);
    std::vector<std::uint32_t> out;
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x) out.push_back(sheet.at(x, y));
    return out;
}

// Looks at alpha alone, so colour left under a fully transparent pixel still counts as clear. An
// empty cell is clear too.
bool Clear(const std::vector<std::uint32_t>& cell)
{
    for (std::uint32_t p : cell)
        if (Alpha(p) != 0) return false;
    return true;
}

// Any name but "*" will do here, since "*" marks the system arrow. Frames and hot spots keep the
// record's defaults until a test sets them.
CursorRecord Record(int width, int height)
{
    CursorRecord r;
    r.imageName = u"test";
    r.cellWidth = width;
    r.cellHeight = height;
    return r;
}

// Sends the demo's JSON through the table writer and then the reader, so the sheets are drawn from
// records as they come out of a table.
std::vector<CursorRecord> DemoRecords()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/cursor/mainCursor.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    picojson::value source;
    // picojson returns an empty string on success. The ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_EQ(picojson::parse(source, text), "");
    return ParseCursorRecords(rothmel::datatool::build_cursor_table(source));
}

TEST(CursorSheet, EveryCellOfTheDemoRecordsLiesInItsSheet)
{
    for (const CursorRecord& r : DemoRecords()) {
        // Such a record has no sheet to draw; DrawCursorSheet throws for it.
        if (r.SystemArrow()) continue;
        const sheet_t sheet = DrawCursorSheet(r);
        // Mode 0's cell is cut out for the hidden mode and for the start-up mode 4.
        for (int mode = 0; mode < 16; ++mode)
            for (int frame = 0; frame < std::max(r.animation[mode].frames, mode == 0 ? 1 : 0); ++frame) {
                const CursorCell c = CursorCellOf(r, mode, frame);
                // The sum is one past the last column, so being equal to the sheet's width is
                // still inside.
                EXPECT_LE(c.x + c.width, sheet.width) << mode;
                EXPECT_LE(c.y + c.height, sheet.height) << mode << " frame " << frame;
            }
        EXPECT_TRUE(Clear(Cell(sheet, r, 0, 0)));
    }
}

// The highest mode with frames is 3, so the sheet has four columns, 4 * 24 = 96 pixels, and one
// row. Mode 2 is left without frames to make a gap between drawn columns.
TEST(CursorSheet, ArrowsPointAtTheHotSpotOfTheirMode)
{
    CursorRecord r = Record(24, 20);
    r.animation[0].frames = 1;
    r.animation[1].frames = 1;
    r.animation[3].frames = 1;
    const struct {
        int mode, x, y;
    } hotSpots[] = {{1, 1, 1}, {3, 6, 4}};
    for (const auto& h : hotSpots) r.hotSpot[h.mode] = {h.x, h.y};
    const sheet_t sheet = DrawCursorSheet(r);
    ASSERT_EQ(sheet.width, 4 * 24);
    ASSERT_EQ(sheet.height, 20);
    for (const auto& h : hotSpots) {
        // Hot spots count from the corner of their own cell. Mode 3 starts at 3 * 24 = 72, so its
        // tip is looked up at (78, 4) in the sheet.
        const int left = h.mode * r.cellWidth;
        EXPECT_GT(Alpha(sheet.at(left + h.x, h.y)), 0u) << "mode " << h.mode;
        // Nothing lies above or left of the tip.
        for (int y = 0; y < r.cellHeight; ++y)
            for (int x = 0; x < r.cellWidth; ++x) {
                if (x < h.x || y < h.y) {
                    EXPECT_EQ(Alpha(sheet.at(left + x, y)), 0u) << h.mode << ": " << x << "," << y;
                }
            }
    }
    EXPECT_TRUE(Clear(Cell(sheet, r, 2, 0)));  // a mode without frames inside the sheet stays clear
}

// The longest animation sets the number of rows: mode 2 has four frames, so the sheet is 4 * 32 =
// 128 high, while modes 0 and 1 fill at most row 0 of their columns.
TEST(CursorSheet, AnimationFramesDifferAndShortModesLeaveLaterRowsClear)
{
    CursorRecord r = Record(32, 32);
    r.animation[0].frames = 1;
    r.animation[1].frames = 1;
    r.animation[2] = {4, 120};
    r.hotSpot[1] = r.hotSpot[2] = {1, 1};
    const sheet_t sheet = DrawCursorSheet(r);
    ASSERT_EQ(sheet.width, 3 * 32);
    ASSERT_EQ(sheet.height, 4 * 32);
    // Compares each pair once, six in all, so a repeat of an earlier frame is caught even when it
    // is not the next one.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(Cell(sheet, r, 2, a), Cell(sheet, r, 2, b)) << a << " " << b;
    // Shows that mode 1 is drawn at all; otherwise the clear rows below would prove little.
    EXPECT_FALSE(Clear(Cell(sheet, r, 1, 0)));
    for (int frame = 1; frame < 4; ++frame) {
        EXPECT_TRUE(Clear(Cell(sheet, r, 1, frame))) << frame;
        EXPECT_TRUE(Clear(Cell(sheet, r, 0, frame))) << frame;
    }
}

// Four separate reasons for refusal: the system arrow's name, a cell of 6 x 6, a hot spot too near
// the right edge and a hot spot outside the cell.
TEST(CursorSheet, RecordsWithoutRoomForAnArrowAreRefused)
{
    CursorRecord arrow = Record(32, 32);
    arrow.imageName = u"*";
    CursorRecord tiny = Record(6, 6);
    tiny.animation[1].frames = 1;
    CursorRecord cornered = Record(16, 16);
    cornered.animation[1].frames = 1;
    // Column 14 is inside the 16 wide cell, but only columns 14 and 15 remain for an arrow that
    // may not reach left of its tip.
    cornered.hotSpot[1] = {14, 2};
    CursorRecord outside = Record(16, 16);
    outside.animation[1].frames = 1;
    outside.hotSpot[1] = {-1, 2};
    for (const CursorRecord* r : {&arrow, &tiny, &cornered, &outside})
        EXPECT_THROW(DrawCursorSheet(*r), std::invalid_argument) << r->cellWidth << " " << r->hotSpot[1].x;
}

}  // namespace
