/*
 * Turns a pointer position into a point on the ground, a cell of the floor and one of eight
 * directions from the player, and prints the outcome as debug text. update_field_cursor runs the
 * whole chain in order, each stage reading what the one before wrote into the cursor. A failed
 * stage travels on as NaN in the floats and kNoCursorCell in the cells, ending as direction -1.
 * The three line functions only read a cursor that has been filled already.
 */
#include "battle/support/field_cursor.h"

#include <cmath>
#include <locale>
#include <numbers>
#include <sstream>

namespace rothmel::battle {

namespace {

constexpr float kCellSize = 5.0f;
constexpr float kLogicalWidth = 1280.0f;
constexpr float kLogicalHeight = 720.0f;
constexpr float kFullTurn = 6.2831854820251465f;
constexpr float kDegreesPerRadian = 57.295780181884766f;
constexpr const char* kCompass[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

bool finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The ground point under the window point: the line through the near and far points meets the
// plane y = 0, or the far point when it runs parallel; none when the view cannot be inverted.
std::optional<D3DXVECTOR3> ground_under(const cursor_input_t& input)
{
    if (input.viewport.Width == 0 || input.viewport.Height == 0)
        return std::nullopt;
    // The same pixel at depth 0 and depth 1 gives the near and far ends of the line of sight.
    const D3DXVECTOR3 screen[2] = {{input.window.x, input.window.y, 0.0f}, {input.window.x, input.window.y, 1.0f}};
    D3DXVECTOR3 line[2];
    if (D3DXVec3UnprojectArray(line, sizeof(D3DXVECTOR3), screen, sizeof(D3DXVECTOR3), &input.viewport,
                               &input.view_projection, nullptr, nullptr, 2) == nullptr ||
        !finite(line[0]) || !finite(line[1]))
        return std::nullopt;
    const D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f};
    const D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    D3DXPLANE ground;
    D3DXPlaneFromPointNormal(&ground, &origin, &up);
    D3DXVECTOR3 point;
    if (D3DXPlaneIntersectLine(&point, &ground, &line[0], &line[1]) == nullptr)
        point = line[1];
    if (!finite(point))
        return std::nullopt;
    return point;
}

// Cast as it stands, the no-cell mark would become a huge but ordinary number with an angle of its
// own; as NaN it makes angle_of_offset report none.
float as_float_coordinate(std::int32_t value)
{
    return value == kNoCursorCell ? field_cursor_t::kNone : static_cast<float>(value);
}

// The offsets go to 0 rather than NaN, so the NaN angle and direction -1 are what show that there
// is no player.
void clear_player_part(field_cursor_t& cursor)
{
    cursor.cx = cursor.cz = field_cursor_t::kNone;
    cursor.dx = cursor.dz = 0.0f;
    cursor.ix = cursor.iz = 0;
    cursor.angle = field_cursor_t::kNone;
    cursor.direction = -1;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The classic locale keeps a decimal point and ungrouped digits whatever the global locale is.
std::ostringstream classic_stream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

}  // namespace

std::int32_t round_cell(float value)
{
    // The bound is the largest float below 2^31. Casting a float outside the int32 range is
    // undefined, and the lower bound also keeps a real value from rounding to kNoCursorCell
    // itself.
    if (!std::isfinite(value) || value >= 2147483520.0f || value <= -2147483520.0f)
        return kNoCursorCell;
    // The default rounding mode rounds halves to even.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

float angle_of_offset(float dx, float dz)
{
    if ((dx == 0.0f && dz == 0.0f) || std::isnan(dx) || std::isnan(dz))
        return field_cursor_t::kNone;
    // atan2 counts from east and z grows southward, so a quarter turn puts zero at north: (0, -1)
    // gives 0 and (1, 0) gives pi/2. The result runs from -pi/2 to 3pi/2 and may be negative.
    return std::atan2(dz, dx) + std::numbers::pi_v<float> / 2.0f;
}

std::int32_t direction_of_angle(float angle)
{
    if (std::isnan(angle))
        return -1;
    // fmod keeps the sign of the angle, so a negative remainder needs one more turn.
    float wrapped = std::fmod(angle, kFullTurn);
    if (wrapped < 0.0f)
        wrapped += kFullTurn;
    // Each direction owns the 45 degrees centred on it. An angle of 6.2 gives 7.89, which rounds
    // to 8 and wraps to 0, north.
    const std::int32_t step = round_cell(wrapped * 8.0f / kFullTurn);
    return ((step % 8) + 8) % 8;
}

void update_field_cursor(field_cursor_t& cursor, const cursor_input_t& input)
{
    cursor.captured = input.captured;
    cursor.screen_x = input.logical.x;
    cursor.screen_y = input.logical.y;
    const bool on_screen = input.logical.x >= 0.0f && input.logical.x < kLogicalWidth && input.logical.y >= 0.0f &&
                           input.logical.y < kLogicalHeight;
    const std::optional<D3DXVECTOR3> ground = ground_under(input);
    // A captured pointer counts even off the logical screen, but without a ground point neither
    // case does.
    cursor.over_field = ground.has_value() && (input.captured || on_screen);
    cursor.ground = ground.value_or(D3DXVECTOR3{field_cursor_t::kNone, field_cursor_t::kNone, field_cursor_t::kNone});
    const float width = static_cast<float>(input.floor_width);
    const float height = static_cast<float>(input.floor_height);
    // The world origin lies at the middle of the floor, and z runs against the rows: with a height
    // of 32, ground z 0 gives 15 and ground z 10 gives 13.
    cursor.fx = cursor.ground.x / kCellSize + width * 0.5f;
    cursor.fz = (height - 1.0f) - (cursor.ground.z / kCellSize + height * 0.5f);
    cursor.x = round_cell(cursor.fx);
    cursor.z = round_cell(cursor.fz);
    if (!input.player) {
        clear_player_part(cursor);
        return;
    }
    const stratum::both_edge_t& rect = *input.player;
    const stratum::float_point_t centre = stratum::rect_center(rect);
    cursor.cx = centre.x;
    cursor.cz = centre.z;
    cursor.dx = cursor.fx - cursor.cx;
    cursor.dz = cursor.fz - cursor.cz;
    cursor.ix = round_cell(cursor.dx);
    cursor.iz = round_cell(cursor.dz);
    float dx = cursor.dx;
    float dz = cursor.dz;
    // Off the player's low corner cell, the direction goes by whole cells from that corner: from
    // (10, 10) to (12, 9) the offset (2, -1) gives 1.41 eighths, so 1, north-east. On that cell
    // the whole offset would be zero, so the fractional one from the centre decides.
    if (cursor.x != rect.lo.x || cursor.z != rect.lo.z) {
        dx = as_float_coordinate(cursor.x) - static_cast<float>(rect.lo.x);
        dz = as_float_coordinate(cursor.z) - static_cast<float>(rect.lo.z);
    }
    cursor.angle = angle_of_offset(dx, dz);
    cursor.direction = direction_of_angle(cursor.angle);
}

std::u16string cursor_pointer_line(const field_cursor_t& cursor)
{
    std::ostringstream out = classic_stream();
    // The capitals tell a captured pointer from one merely over the field, and that label wins
    // even without ground.
    out << (cursor.captured ? "On Screen" : cursor.over_field ? "on screen" : "OffScreen");
    out << " world(" << cursor.ground.x << "," << cursor.ground.y << "," << cursor.ground.z << ")";
    out << " screen(" << cursor.screen_x << "," << cursor.screen_y << ")";
    return widen(out.str());
}

std::u16string cursor_fraction_line(const field_cursor_t& cursor)
{
    std::ostringstream out = classic_stream();
    out << "grid(" << cursor.fx - 2.0f << "," << cursor.fz - 2.0f << ") internal(" << cursor.fx << "," << cursor.fz
        << ") offset(" << cursor.dx << "," << cursor.dz << ") dir(" << cursor.angle * kDegreesPerRadian << ")";
    return widen(out.str());
}

std::u16string cursor_cell_line(const field_cursor_t& cursor, std::int32_t floor_width, std::int32_t floor_height,
                                std::string_view turn)
{
    // The no-cell mark is printed unshifted so it stays recognisable. The shift of 2 matches the
    // one in cursor_fraction_line.
    const auto shifted = [](std::int32_t v) { return v == kNoCursorCell ? std::int64_t{v} : std::int64_t{v} - 2; };
    const bool inside = cursor.x != kNoCursorCell && cursor.z != kNoCursorCell && cursor.x >= 0 && cursor.z >= 0 &&
                        cursor.x < floor_width && cursor.z < floor_height;
    // Cells are numbered row by row: on a floor 56 wide, (3, 2) is 115.
    const std::int64_t cell = inside ? std::int64_t{cursor.x} + std::int64_t{cursor.z} * floor_width : -1;
    std::ostringstream out = classic_stream();
    out << "grid(" << shifted(cursor.x) << "," << shifted(cursor.z) << ")";
    out << " internal(" << cursor.x << "," << cursor.z << ":" << cell << ")";
    out << " offset(" << cursor.ix << "," << cursor.iz << ")";
    // Only the lower end is checked; the index relies on direction_of_angle staying within 0 to 7.
    out << " dir(" << (cursor.direction >= 0 ? kCompass[cursor.direction] : "-") << ") turn(" << turn << ")";
    return widen(out.str());
}

}  // namespace rothmel::battle
