// Icon sheets: cells by index, a missing picture, and the fonts' hook.
#include <gtest/gtest.h>

#include "graphics/text/font_icon_hook.h"
#include "ui/icon_sheet.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using icon_sheet_test = widget_fixture_t;

TEST_F(icon_sheet_test, CellsAreCountedRowByRowAndWrapPastTheSheet)
{
    write_picture("icons", 64, 64, 0xFFFFFFFF);
    const D3DFont_UserIcon sheet(u"icons", 4);
    ASSERT_TRUE(sheet.has_texture());
    struct row_t {
        std::int32_t index;
        D3DRECTF uv;
    };
    // Four cells per side make each a quarter of the sheet. Index 5 is row 1, column 1. Index 17
    // is past the sixteen cells and wraps to 17 - 16 = 1, the second cell of the top row.
    for (const row_t& row : {row_t{0, {0, 0, 0.25f, 0.25f}}, row_t{5, {0.25f, 0.25f, 0.5f, 0.5f}},
                             row_t{15, {0.75f, 0.75f, 1, 1}}, row_t{17, {0.25f, 0, 0.5f, 0.25f}}}) {
        const D3DRECTF uv = sheet.CellUv(row.index);
        EXPECT_FLOAT_EQ(uv.left, row.uv.left) << row.index;
        EXPECT_FLOAT_EQ(uv.top, row.uv.top) << row.index;
        EXPECT_FLOAT_EQ(uv.right, row.uv.right) << row.index;
        EXPECT_FLOAT_EQ(uv.bottom, row.uv.bottom) << row.index;
    }
}

TEST_F(icon_sheet_test, AMissingPictureGivesASheetWithoutTextureThatDrawsNothing)
{
    // Fills the fonts' hook, which the checks below call as a font would. Both a sheet without
    // texture and a null sheet must answer false.
    ui::InstallIconSheets();
    D3DFont_UserIcon sheet(u"no_such_icons", 20);
    EXPECT_FALSE(sheet.has_texture());
    EXPECT_FALSE(FontIconHook().has_texture(&sheet));
    EXPECT_FALSE(FontIconHook().has_texture(nullptr));
    rec_.log().Clear();
    FontIconHook().draw_cell(&sheet, 3, {0, 0, 16, 16}, 0xFFFFFFFF);
    EXPECT_TRUE(rec_.log().draws.empty());
    // The hook is global, so it is emptied again before the next test.
    FontIconHook() = {};
}

}  // namespace
}  // namespace rothmel::test
