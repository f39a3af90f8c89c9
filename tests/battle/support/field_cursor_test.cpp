// The field cursor under a camera looking straight down on the middle of a 10 x 10 floor: the
// viewport's centre shows the ground's origin, cell (5, 4). The cell's direction from the player,
// halves rounded to even, and views that cannot be unprojected giving no cell.
#include "battle/support/field_cursor.h"

#include <gtest/gtest.h>


namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kCursorFloor = 10;
// Half of the 1280 x 720 viewport used in looking_down, so the pointer's ray runs straight down
// the camera's axis.
constexpr float kCursorCentreX = 640.0f;
constexpr float kCursorCentreY = 360.0f;

// Gives an input whose pointer is on the viewport's centre and which has no player. Tests change
// single fields of the result, so each failure points at one cause.
cursor_input_t looking_down()
{
    cursor_input_t input;
    input.viewport = D3DVIEWPORT9{0, 0, 1280, 720, 0.0f, 1.0f};
    const D3DXVECTOR3 eye{0.0f, 100.0f, 0.0f};
    const D3DXVECTOR3 at{0.0f, 0.0f, 0.0f};
    // The camera looks along negative y, so the up vector cannot be the y axis: it would be
    // parallel to the view direction and the matrix would be undefined. Positive z becomes the top
    // of the screen.
    const D3DXVECTOR3 up{0.0f, 0.0f, 1.0f};
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1280.0f / 720.0f, 1.0f, 1000.0f);
    // D3DX multiplies row vectors from the left, so view has to come before projection.
    D3DXMatrixMultiply(&input.view_projection, &view, &projection);
    input.window = {kCursorCentreX, kCursorCentreY};
    input.logical = input.window;
    input.floor_width = kCursorFloor;
    input.floor_height = kCursorFloor;
    return input;
}

// The rectangle of one cell, with the far edge one past the near one: cell (5, 5) gives (5, 5) to
// (6, 6).
stratum::both_edge_t cell_rect(std::int32_t x, std::int32_t z) { return {{x, z}, {x + 1, z + 1}}; }

struct cursor_direction_case_t {
    stratum::horizontal_t player;
    std::int32_t direction;
};

class FieldCursorDirections : public ::testing::TestWithParam<cursor_direction_case_t> {};

TEST_P(FieldCursorDirections, TheCellsOffsetFromThePlayerGivesItsDirection)
{
    cursor_input_t input = looking_down();
    input.player = cell_rect(GetParam().player.x, GetParam().player.z);
    field_cursor_t cursor;
    update_field_cursor(cursor, input);
    // The cell is asserted before the direction, since a direction measured from a wrong cell
    // would mean nothing.
    ASSERT_EQ(5, cursor.x);
    ASSERT_EQ(4, cursor.z);
    EXPECT_TRUE(cursor.over_field);
    // The offset is cell minus player. Player (5, 5) gives (0, -1) and direction 0, player (4, 4)
    // gives (1, 0) and 2, and player (4, 5) gives (1, -1) and 1, the diagonal between them. A zero
    // offset gives -1.
    EXPECT_EQ(GetParam().direction, cursor.direction);
}

// The cursor on (5, 4) seen from players north, west, south and east of it, and on the player.
INSTANTIATE_TEST_SUITE_P(Offsets, FieldCursorDirections,
                         ::testing::Values(cursor_direction_case_t{{5, 5}, 0}, cursor_direction_case_t{{4, 4}, 2},
                                           cursor_direction_case_t{{5, 3}, 4}, cursor_direction_case_t{{6, 4}, 6},
                                           cursor_direction_case_t{{4, 5}, 1}, cursor_direction_case_t{{5, 4}, -1}));

TEST(FieldCursor, HalfwayValuesRoundToTheEvenCell)
{
    // Adding a half and taking the floor would give 3 for 2.5 and -1 for -1.5, so these values
    // tell the two ways of rounding apart.
    EXPECT_EQ(2, round_cell(2.5f));
    EXPECT_EQ(4, round_cell(3.5f));
    EXPECT_EQ(0, round_cell(-0.5f));
    EXPECT_EQ(-2, round_cell(-1.5f));
    EXPECT_EQ(kNoCursorCell, round_cell(field_cursor_t::kNone));
    // 3.0e9 is beyond the largest 32-bit integer, 2147483647, so it has to be caught before the
    // conversion.
    EXPECT_EQ(kNoCursorCell, round_cell(3.0e9f));
}

TEST(FieldCursor, AZeroSizedWindowOrASingularViewGivesNoCell)
{
    for (const bool zero_window : {true, false}) {
        cursor_input_t input = looking_down();
        if (zero_window)
            input.viewport.Width = input.viewport.Height = 0;
        else
            input.view_projection = D3DXMATRIX();
        // A player is set so that the direction of -1 comes from the missing cell and not from a
        // missing player.
        input.player = cell_rect(5, 5);
        field_cursor_t cursor;
        update_field_cursor(cursor, input);
        EXPECT_FALSE(cursor.over_field) << zero_window;
        EXPECT_EQ(kNoCursorCell, cursor.x) << zero_window;
        EXPECT_EQ(kNoCursorCell, cursor.z) << zero_window;
        EXPECT_EQ(-1, cursor.direction) << zero_window;
    }
}

TEST(FieldCursor, APointerOffTheScreenIsOverTheFieldOnlyWhenCaptured)
{
    cursor_input_t input = looking_down();
    // Only the logical position leaves the screen. The window position stays at the centre, so a
    // cell can still be found and the flag depends on the pointer alone.
    input.logical = {-5.0f, 100.0f};
    field_cursor_t cursor;
    update_field_cursor(cursor, input);
    EXPECT_FALSE(cursor.over_field);
    // The same pointer now counts as over the field, and the second update has to overwrite the
    // false left by the first.
    input.captured = true;
    update_field_cursor(cursor, input);
    EXPECT_TRUE(cursor.over_field);
    EXPECT_EQ(-1, cursor.direction) << "no player, no direction";
}

TEST(FieldCursor, TheDebugLinesNameTheCellAndItsDirection)
{
    cursor_input_t input = looking_down();
    input.player = cell_rect(5, 5);
    field_cursor_t cursor;
    update_field_cursor(cursor, input);
    const std::u16string line = cursor_cell_line(cursor, kCursorFloor, kCursorFloor, "1:2:3");
    // The index 45 is 4 * 10 + 5, a row of ten cells per z step. The offset (0, -1) runs from
    // player (5, 5) to cell (5, 4), which is direction 0 and printed as N. The turn text appears
    // as it was passed.
    EXPECT_EQ(u"grid(3,2) internal(5,4:45) offset(0,-1) dir(N) turn(1:2:3)", line);
    // Compares just the first nine characters, the length of the expected words, so the rest of
    // the line may change freely.
    EXPECT_EQ(u"on screen", cursor_pointer_line(cursor).substr(0, 9));
}

}  // namespace
}  // namespace rothmel::battle::test
