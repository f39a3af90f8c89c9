// The driver's field cursor: where the pointer is on the screen, the point of the ground under
// it, the cell that is, and how that cell lies from the player (offset, angle, one of eight
// directions). Refreshed once a step; a view that cannot be unprojected (a zero-sized window, a
// singular camera) shows no ground, so the cursor then has no cell and no direction.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "dungeon/floor_geometry.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::battle {

inline constexpr std::int32_t kNoCursorCell = static_cast<std::int32_t>(0x80000000u);

struct field_cursor_t {
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

    // The pointer on the logical 1280 x 720 screen.
    float screen_x = kNone;
    float screen_y = kNone;
    D3DXVECTOR3 ground{kNone, kNone, kNone};
    // Fractional cell coordinates of the ground point, and the cell they round to (half to even).
    float fx = kNone;
    float fz = kNone;
    std::int32_t x = kNoCursorCell;
    std::int32_t z = kNoCursorCell;
    // The centre of the player's cells, and the offset of the cursor from it.
    float cx = kNone;
    float cz = kNone;
    float dx = 0.0f;
    float dz = 0.0f;
    std::int32_t ix = 0;
    std::int32_t iz = 0;
    // Radians clockwise from north; NaN for no offset. Direction 0-7, -1 for none.
    float angle = kNone;
    std::int32_t direction = -1;
    // The pointer at the facing reader's previous read.
    float prev_screen_x = kNone;
    float prev_screen_y = kNone;
    // The pointer belongs to the game window; or it lies on the logical screen at all.
    bool captured = false;
    bool over_field = false;
};

// What the cursor reads of a step.
struct cursor_input_t {
    // The pointer in window pixels (for the camera) and on the logical screen.
    D3DXVECTOR2 window{0.0f, 0.0f};
    D3DXVECTOR2 logical{0.0f, 0.0f};
    bool captured = false;
    D3DVIEWPORT9 viewport{};
    D3DXMATRIX view_projection;
    std::int32_t floor_width = 0;
    std::int32_t floor_height = 0;
    // The player's cells; none without a player.
    std::optional<stratum::both_edge_t> player;
};

void update_field_cursor(field_cursor_t& cursor, const cursor_input_t& input);

// Half to even; a NaN or a value past the int32 range gives no cell.
std::int32_t round_cell(float value);
// Radians clockwise from north of a cell offset; NaN for no offset or a NaN part.
float angle_of_offset(float dx, float dz);
// The direction of an angle (radians clockwise from north), -1 for NaN.
std::int32_t direction_of_angle(float angle);

// The driver's three debug lines: the pointer, the fractional cell, and the cell with the turn.
std::u16string cursor_pointer_line(const field_cursor_t& cursor);
std::u16string cursor_fraction_line(const field_cursor_t& cursor);
std::u16string cursor_cell_line(const field_cursor_t& cursor, std::int32_t floor_width, std::int32_t floor_height,
                              std::string_view turn);

}  // namespace rothmel::battle
