// The grid menu's geometry, scrolling, cursor moves and item text rules.
#include <gtest/gtest.h>

#include "framework/recording_device.h"
#include "tests/ui/grid_menu_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::GridT;

using grid_menu_test = grid_bench_t;

// The view is 5 x 24 = 120 pixels high. A target of 37 lies inside the second cell and moves on to
// the boundary at 48. Asking for 37 again answers false because it resolves to the position
// already held, and an oversized target is held to 480 - 120 = 360.
TEST_F(grid_menu_test, SnappedScrollShowsWholeCells)
{
    auto menu = MakeList(20);
    EXPECT_TRUE(menu->ScrollTo({0, 37}));
    EXPECT_FLOAT_EQ(menu->scroll_position().y, 48.0f);
    EXPECT_FALSE(menu->ScrollTo({0, 37}));
    menu->ScrollTo({0, 10000});
    EXPECT_FLOAT_EQ(menu->scroll_target().y, 20 * 24.0f - 5 * 24.0f);
}

TEST_F(grid_menu_test, AnEmptyMenuHasNoRowsAndDoesNotScroll)
{
    auto menu = CMenu2::Create({0, 0}, {100, 100});
    menu->SetCellSize(0, 24);
    EXPECT_EQ(menu->GetRowCount(), 0);
    EXPECT_FALSE(menu->vertically_scrollable());
    EXPECT_FLOAT_EQ(menu->content_size().y, menu->area_size().y);
    // With no rows there is no valid cell, so a cursor beyond the grid falls back to the origin
    // and GetItem there still answers null.
    menu->SetCursor({3, 5}, false);
    EXPECT_EQ(menu->GetCursor(), (GridT{0, 0}));
    EXPECT_EQ(menu->GetItem({0, 0}), nullptr);
}

TEST_F(grid_menu_test, AutomaticHeaderColumnSharesTheWidthOnlyWhenItHasText)
{
    auto menu = CMenu2::Create({0, 0}, {300, 100});
    menu->SetCellSize(0, 24);
    menu->SetColumnCount(2);
    menu->SetCurrentColumn(0);
    menu->AppendItem(CMenu2Item(0, u"a"));
    // The empty header column takes no share: 300 / 2 = 150.
    EXPECT_FLOAT_EQ(menu->cell_width(), 150.0f);
    // Column -1 is the header. Once it holds text three columns share the width, 300 / 3 = 100,
    // and the cell area starts after the header at 100.
    menu->SetCurrentColumn(-1);
    menu->AppendItem(CMenu2Item(0, u"head"));
    EXPECT_FLOAT_EQ(menu->cell_width(), 100.0f);
    EXPECT_FLOAT_EQ(menu->area_rect().left, 100.0f);
}

TEST_F(grid_menu_test, SkippedItemsAreStepedOverAndAFullySkippedColumnRefuses)
{
    auto menu = MakeList(4);
    // The cursor starts on row 0, so one step down must pass row 1 and end on row 2.
    menu->GetItem({0, 1})->flags = CMenu2Item::kSkip;
    EXPECT_TRUE(menu->MoveDown(1, false, false));
    EXPECT_EQ(menu->GetCursor().row, 2);
    menu->SetColumnCount(2);
    // Every cell of the new column is skipped, so the move finds no place to land; it answers
    // false and leaves the cursor where it was.
    menu->SetCurrentColumn(1);
    for (int row = 0; row < 4; ++row) menu->AppendItem(CMenu2Item(CMenu2Item::kSkip, u"x"));
    EXPECT_FALSE(menu->MoveRight(1, false, false));
    EXPECT_EQ(menu->GetCursor(), (GridT{0, 2}));
}

TEST_F(grid_menu_test, VerticalWrapLandsOnTheLastRowShowingTheBottom)
{
    auto menu = MakeList(20);
    menu->SetWrap(false, true);
    // Wrapping up from row 0 goes to row 19 and scrolls to 480 - 120 = 360, which is 15 whole
    // cells. Wrapping down again returns both the row and the scroll to zero.
    EXPECT_TRUE(menu->MoveUpWrap(1, false, false));
    EXPECT_EQ(menu->GetCursor().row, 19);
    EXPECT_FLOAT_EQ(menu->scroll_position().y, 15 * 24.0f);
    EXPECT_TRUE(menu->MoveDownWrap(1, false, false));
    EXPECT_EQ(menu->GetCursor().row, 0);
    EXPECT_FLOAT_EQ(menu->scroll_position().y, 0.0f);
}

TEST_F(grid_menu_test, PagingKeepsTheCursorAtItsPlaceOnScreen)
{
    auto menu = MakeList(30);
    menu->SetCursor({0, 2}, true);
    const float before = menu->GetCellRect(menu->GetCursor()).top;
    // Cursor and scroll move by the same five rows: row 7 at 168 less a scroll of 120 is 48, the
    // height at which row 2 stood before.
    EXPECT_TRUE(menu->MoveVertical(5, false));
    EXPECT_EQ(menu->GetCursor().row, 7);
    EXPECT_FLOAT_EQ(menu->scroll_target().y, 5 * 24.0f);
    EXPECT_FLOAT_EQ(menu->GetCellRect(menu->GetCursor()).top, before);
}

TEST_F(grid_menu_test, MarginScrollMovesHalfAPageInWholeCells)
{
    auto menu = MakeList(40, 8);
    // Eight cells make a view of 192 pixels. Row 7 spans 168 to 192, flush with the lower edge and
    // so inside the margin of 0.25 x 192 = 48, which forces a scroll.
    EXPECT_TRUE(menu->ScrollToCellWithMargin({0, 7}, 0.25f));
    EXPECT_FLOAT_EQ(std::fmod(menu->scroll_target().y, 24.0f), 0.0f);
    const D3DRECTF cell = menu->GetCellRect({0, 7});
    // The scroll may not overshoot either: the row still has to lie at least 48 pixels below the
    // top.
    EXPECT_GE(cell.top - menu->area_rect().top, 0.25f * 8 * 24);
}

// Each colour channel is halved (0x20 to 0x10, 0x40 to 0x20, 0x60 to 0x30) and the alpha 0x80 is
// carried over. A default item answers 0x7f per channel for state 2, half of 0xff rounded down.
TEST(grid_menu_item_test, ShadeHalvesTheChannelsAndKeepsAlpha)
{
    const CMenu2Item item(0, u"t", 0x80204060u);
    EXPECT_EQ(item.shade_colour, 0x80102030u);
    EXPECT_EQ(CMenu2Item().ColourForState(2), 0xff7f7f7fu);
}

// The trailing character is compared directly: characters that mean something in a pattern
// language (brackets, dots, stars) are plain characters here.
TEST(grid_menu_item_test, TrailingSubstitutionTakesMetacharactersLiterally)
{
    struct row_t {
        std::u16string text, from, to, expected;
    };
    // Blanks at the end, the ideographic space included, are passed over and kept. A match inside
    // the text, as in a*b, is left alone. The characters of from and to pair up by position, so
    // with )( and ]} a closing parenthesis becomes a closing bracket.
    const row_t rows[] = {
        {u"Item(", u"(", u"[", u"Item["},
        {u"Wait.  ", u".", u"!", u"Wait!  "},
        {u"abc", u".", u"!", u"abc"},
        {u"a*b", u"*", u"+", u"a*b"},
        {u"x*\u3000", u"*", u"+", u"x+\u3000"},
        {u"(.)", u")(", u"]}", u"(.]"},
    };
    for (const row_t& row : rows) EXPECT_EQ(menu2::SubstituteTrailing(row.text, row.from, row.to), row.expected) << std::string(row.text.begin(), row.text.end());
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

class grid_menu_draw_test : public grid_bench_t {
protected:
    recording_device_t rec_;
    data_folder_t data_;
};

TEST_F(grid_menu_draw_test, ABeforeDrawAnsweringFalseDrawsNothingNotEvenTheFrame)
{
    write_picture("frame0", 32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF203040u));
    auto menu = MakeList(3);
    bool after = false;
    menu->after_draw = [&](CMenu2&, bool) { after = true; };
    menu->before_draw = [](CMenu2&, bool) { return false; };
    // Clears what building the list may have recorded, so that the check below sees the refused
    // Draw alone.
    rec_.log().Clear();
    menu->Draw(false);
    EXPECT_TRUE(rec_.log().draws.empty());
    EXPECT_FALSE(after);
    menu->before_draw = [](CMenu2&, bool) { return true; };
    menu->Draw(false);
    EXPECT_FALSE(rec_.log().draws.empty()) << "the frame fill is drawn";
    EXPECT_TRUE(after);
}

// The stencil pass only marks where the frame lies: a blur there would blur the back buffer twice.
TEST_F(grid_menu_draw_test, ABlurredFrameBlursInTheColourPassOnly)
{
    write_picture("frame0", 32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF203040u));
    auto menu = MakeList(3);
    auto* frame = dynamic_cast<menu2::CStandardFrameAppearance*>(menu->frame_appearance().get());
    ASSERT_NE(frame, nullptr);
    // The frame comes with no blur asked for here, so the test sets the flag itself before drawing
    // both passes.
    frame->blur_wanted = true;
    rec_.log().Clear();
    menu->Draw(true);
    EXPECT_TRUE(rec_.log().Calls({"StretchRect"}).empty()) << "the mask pass copied the back buffer";
    menu->Draw(false);
    EXPECT_FALSE(rec_.log().Calls({"StretchRect"}).empty()) << "the colour pass blurs";
}

TEST_F(grid_menu_draw_test, WithWrapAnArrowShownOnAnAxisShowsBoth)
{
    auto menu = MakeList(20);
    // The list is scrolled to its top, so arrow 0 has nowhere to go and stays hidden while arrow 2
    // shows. With vertical wrap the top leads on to the last row, and UpdateParts then shows both.
    menu->UpdateParts();
    EXPECT_FALSE(menu->button_shown(0));
    EXPECT_TRUE(menu->button_shown(2));
    menu->SetWrap(false, true);
    menu->UpdateParts();
    EXPECT_TRUE(menu->button_shown(0));
    EXPECT_TRUE(menu->button_shown(2));
}

}  // namespace
}  // namespace rothmel::test
