/*
 * Covers the path from the bytes of a title data file to the cells placed on screen.
 * ParseTitleItemRecords and ParseTitleAnimations turn fixed-size records into structures, and
 * LayOutTitleCells expands one item record into a grid, filtered by page and by the gallery's
 * flags. Malformed values are expected to be bounded or switched off without failing the whole
 * file. The last test checks which data names are accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_records.h"
#include "system/title/title_test_support.h"

namespace {

using title_test::AnimationBytes;
using title_test::ItemBytes;
using title_test::PlainItem;

// Builds a grid of 40 x 30 cells starting at (100, 50), 50 apart across and 40 down, with results
// counting up from 10. The expected positions below follow from these numbers.
TitleItemRecord GridRecord(std::int32_t arrangement, std::int32_t a, std::int32_t b, std::int32_t most)
{
    TitleItemRecord r = PlainItem(100, 50, 40, 30, 10);
    r.arrangement = arrangement;
    r.count_a = a;
    r.count_b = b;
    r.most_cells = most;
    r.step_x = 50;
    r.step_y = 40;
    return r;
}

TEST(TitleRecords, FieldsReadBackAndTheRemainderIsIgnored)
{
    TitleItemRecord r = GridRecord(2, 3, 4, 5);
    r.pictures = {"menu", "", "menu_on"};
    r.label = "select";
    r.gating = 2;
    r.page_filter = -3;
    std::vector<std::uint8_t> bytes = ItemBytes(r);
    // The 100 extra bytes are less than one record, so the count stays at one.
    bytes.resize(bytes.size() + 100, 0xEE);
    const auto records = ParseTitleItemRecords(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pictures[0], "menu");
    EXPECT_EQ(records[0].pictures[1], "") << "\"*\" is none";
    EXPECT_EQ(records[0].pictures[2], "menu_on");
    EXPECT_EQ(records[0].label, "select");
    EXPECT_EQ(records[0].count_b, 4);
    EXPECT_EQ(records[0].page_filter, -3);
}

TEST(TitleRecords, UnterminatedNamesEndAtTheirField)
{
    std::vector<std::uint8_t> bytes = ItemBytes(PlainItem(0, 0, 1, 1));
    // Bytes 4 to 35 are the first picture name and 204 to 235 the label. Both are filled to the
    // last byte, so no terminator stops a reader that ignores the field's length.
    std::fill(bytes.begin() + 4, bytes.begin() + 36, 'a');
    std::fill(bytes.begin() + 204, bytes.begin() + 236, 'b');
    const auto records = ParseTitleItemRecords(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pictures[0], std::string(32, 'a'));
    EXPECT_EQ(records[0].label, std::string(32, 'b'));
}

TEST(TitleRecords, AnimationsWithValuesThatAreNotFiniteStayOff)
{
    const TitleAnimation base{7, 1, 0.0f, 2.0f, 0.0f, kTitleMove, 1, 0, {10.0f, 0, 0, 0}};
    std::vector<std::uint8_t> bytes;
    // The plus turns each lambda into a plain function pointer, giving the list a single element
    // type.
    for (const auto& change : {+[](TitleAnimation& a) { a.parameters[1] = std::numeric_limits<float>::quiet_NaN(); },
                               +[](TitleAnimation& a) { a.start = std::numeric_limits<float>::infinity(); },
                               +[](TitleAnimation& a) { a.curve = 99; }, +[](TitleAnimation&) {}}) {
        TitleAnimation a = base;
        change(a);
        const auto more = AnimationBytes(a);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    const auto animations = ParseTitleAnimations(bytes);
    // A bad animation keeps its place in the list and is turned off by a duration of 0, so the
    // ones after it keep their index.
    ASSERT_EQ(animations.size(), 4u);
    EXPECT_EQ(animations[0].duration, 0.0f);
    EXPECT_EQ(animations[1].duration, 0.0f);
    EXPECT_EQ(animations[2].duration, 0.0f) << "a curve outside the table";
    EXPECT_EQ(animations[3].duration, 2.0f);
}

TEST(TitleCells, RowsOfFourThenTwoForSixOfEight)
{
    // 4 x 2 would be eight cells, but the limit of 6 leaves a second row of two. Cell 4 starts
    // that row at (100, 50 + 40).
    const auto cells = LayOutTitleCells(GridRecord(1, 4, 2, 6), -1);
    ASSERT_EQ(cells.size(), 6u);
    const std::pair<int, int> expected[] = {{100, 50}, {150, 50}, {200, 50}, {250, 50}, {100, 90}, {150, 90}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(cells[i].rect.left, expected[i].first) << i;
        EXPECT_EQ(cells[i].rect.top, expected[i].second) << i;
        EXPECT_EQ(cells[i].rect.right - cells[i].rect.left, 40);
        EXPECT_EQ(cells[i].left_result, 10 + static_cast<int>(i));
        // The picture source follows the column: cell 4 is back at 0 while its result goes on to
        // 14.
        EXPECT_EQ(cells[i].sources[0].left, 40 * (static_cast<int>(i) % 4));
    }
}

TEST(TitleCells, ColumnsDiagonalAndOtherArrangements)
{
    const auto columns = LayOutTitleCells(GridRecord(2, 2, 2, 4), -1);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[1].rect.left, 100);
    // Arrangement 2 steps down first, so cell 1 is at y 50 + 40 = 90 in the same column.
    EXPECT_EQ(columns[1].rect.top, 90) << "the inner count runs down a column";
    const auto diagonal = LayOutTitleCells(GridRecord(3, 1, 3, 3), -1);
    ASSERT_EQ(diagonal.size(), 3u);
    // On the diagonal both steps apply to each cell: cell 2 is at 100 + 2 x 50 and 50 + 2 x 40.
    EXPECT_EQ(diagonal[2].rect.left, 200);
    EXPECT_EQ(diagonal[2].rect.top, 130);
    // An arrangement without a layout of its own still makes its cells, all at the starting point.
    const auto stacked = LayOutTitleCells(GridRecord(9, 2, 2, 4), -1);
    ASSERT_EQ(stacked.size(), 4u);
    EXPECT_EQ(stacked[3].rect.left, 100);
    EXPECT_EQ(stacked[3].rect.top, 50);
}

TEST(TitleCells, PageFilters)
{
    TitleItemRecord r = GridRecord(1, 1, 1, 1);
    // A negative filter hides the record on that page, here page 2; a positive one shows it there
    // alone.
    r.page_filter = -2;
    EXPECT_EQ(LayOutTitleCells(r, 1).size(), 1u);
    EXPECT_EQ(LayOutTitleCells(r, 2).size(), 0u);
    EXPECT_EQ(LayOutTitleCells(r, 3).size(), 1u);
    r.page_filter = 2;
    EXPECT_EQ(LayOutTitleCells(r, 1).size(), 0u);
    EXPECT_EQ(LayOutTitleCells(r, 2).size(), 1u);
}

TEST(TitleCells, GatingByTheGallerysFlags)
{
    title_test::title_folder_t folder;
    title_flag_data_t& data = TitleFlagData();
    data.entry_names = {"a", "b+c", "*extra", "d"};
    data.flags = {1, 0, 0, 0};
    TitleItemRecord r = GridRecord(1, 4, 1, 4);
    // With results counting from 0, cell i carries the number of entry i, which is what the gating
    // looks up.
    r.left_result = 0;
    // Gating 1 keeps the unseen entries and 2 the seen ones. The starred entry 2 appears in
    // neither result.
    r.gating = 1;
    const auto unseen = LayOutTitleCells(r, 1);
    ASSERT_EQ(unseen.size(), 2u) << "entries 1 and 3; entry 2 counts for nothing";
    EXPECT_EQ(unseen[0].entry, 1);
    EXPECT_EQ(unseen[1].entry, 3);
    EXPECT_EQ(unseen[0].left_result, -1) << "an unseen cell cannot be chosen";
    r.gating = 2;
    const auto seen = LayOutTitleCells(r, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].entry, 0);
    EXPECT_EQ(seen[0].left_result, 0);
}

TEST(TitleCells, ARecordMakesAtMostFourThousandAndNinetySixCells)
{
    // The counts multiply to 2^40, more than 32 bits hold, and the record's own limit is the
    // largest possible. The fixed cap has to apply without relying on a 32-bit product.
    TitleItemRecord r = GridRecord(1, 1 << 20, 1 << 20, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(LayOutTitleCells(r, -1).size(), static_cast<std::size_t>(kMaxTitleCellsPerRecord));
}

TEST(TitleRecords, NamesThatLeaveTheDataAreRefused)
{
    // Both slash kinds separate parts, and a leading slash or a drive letter is refused as well.
    // In a..b the dots belong to a longer name, so it passes.
    for (const char* name : {"../secret", "title\\..\\..\\x", "/etc/passwd", "\\root", "c:\\x", ".."})
        EXPECT_FALSE(DataNameStaysInside(name)) << name;
    for (const char* name : {"menu", "sub\\menu", "a..b", ""}) EXPECT_TRUE(DataNameStaysInside(name)) << name;
}

}  // namespace
