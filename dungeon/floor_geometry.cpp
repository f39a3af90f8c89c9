/*
 * Converts between the floor's coordinate systems: cell numbers, column and row, fractional cell
 * points, world positions and eight-way directions. The cell and world conversions read the shared
 * current floor size, so set_current_floor_size has to run first; while it is zero, every cell
 * lookup reports missing. Missing values pass through the chain as NaN instead of stopping it, so
 * a bad cell number ends as a world position with NaN x and z.
 */
#include "dungeon/floor_geometry.h"

#include <cmath>
#include <limits>

namespace rothmel::stratum {

floor_size_t current_floor_size;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr horizontal_t kOffsets[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Works in cell indices with hi exclusive: lo 3 and hi 6 cover cells 3, 4 and 5 and give 4.0,
// while lo 3 and hi 5 give 3.5.
float axis_center(std::int32_t lo, std::int32_t hi)
{
    if (lo == kMissing || hi == kMissingHigh)
        return kNaN;
    if (lo == hi - 1)
        return static_cast<float>(lo);
    return static_cast<float>(lo) + static_cast<float>((hi - 1) - lo) * 0.5f;
}

}  // namespace

void set_current_floor_size(std::int32_t width, std::int32_t height)
{
    current_floor_size = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height)};
}

bool unsigned_less(grid_no a, grid_no b) { return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b); }

grid_no to_grid_no(std::int32_t x, std::int32_t z)
{
    // A negative coordinate becomes a huge unsigned value, so the one upper-bound test below
    // rejects both ends of the range.
    const auto ux = static_cast<std::uint32_t>(x), uz = static_cast<std::uint32_t>(z);
    if (ux >= current_floor_size.width || uz >= current_floor_size.height)
        return -1;
    return static_cast<grid_no>(ux + uz * current_floor_size.width);
}

horizontal_t grid_point(grid_no n)
{
    const auto u = static_cast<std::uint32_t>(n);
    // This also guards the division below: a zero width means a zero count, which turns every
    // number away here.
    if (u >= current_floor_size.count)
        return {kMissing, kMissing};
    return {static_cast<std::int32_t>(u % current_floor_size.width), static_cast<std::int32_t>(u / current_floor_size.width)};
}

float_point_t rect_center(const both_edge_t& rect) { return {axis_center(rect.lo.x, rect.hi.x), axis_center(rect.lo.z, rect.hi.z)}; }

float_point_t rects_midpoint(const both_edge_t& a, const both_edge_t& b)
{
    const float_point_t ca = rect_center(a);
    if (a == b)
        return ca;
    const float_point_t cb = rect_center(b);
    auto half_way = [](float from, float to) { return from == to ? from : from + (to - from) * 0.5f; };
    return {half_way(ca.x, cb.x), half_way(ca.z, cb.z)};
}

D3DXVECTOR3 world_position(float_point_t p) { return world_position_at_height(p, 0.0f); }

D3DXVECTOR3 world_position_at_height(float_point_t p, float height)
{
    const auto w = static_cast<float>(current_floor_size.width);
    const auto h = static_cast<float>(current_floor_size.height);
    // Rows count against world z: with height 10, row 0 lies at z 20 and row 9 at z -25.
    return {(p.x - w * 0.5f) * 5.0f, std::isnan(height) ? 0.0f : height, ((h - 1.0f - p.z) - h * 0.5f) * 5.0f};
}

D3DXVECTOR3 rect_world_position(const both_edge_t& rect) { return world_position(rect_center(rect)); }

D3DXVECTOR3 grid_world_position(grid_no n) { return world_position(to_float_point(grid_point(n))); }

float_point_t to_float_point(horizontal_t p)
{
    return {p.x == kMissing ? kNaN : static_cast<float>(p.x), p.z == kMissing ? kNaN : static_cast<float>(p.z)};
}

float heading(const D3DXVECTOR3& v)
{
    if (v.x == 0.0f && v.z == 0.0f)
        return kNaN;
    // North (0, 0, 1) gives -pi/2 + pi/2 = 0 and east (1, 0, 0) gives pi/2.
    return std::atan2(-v.z, v.x) + 1.5707964f;
}

horizontal_t dir_offset(std::int32_t dir)
{
    return static_cast<std::uint32_t>(dir) > 7 ? horizontal_t{0, 0} : kOffsets[dir];
}

float_point_t dir_vector(std::int32_t dir)
{
    static const float diagonal = 1.0f / std::sqrt(2.0f);
    const horizontal_t o = dir_offset(dir);
    const float scale = (o.x != 0 && o.z != 0) ? diagonal : 1.0f;
    return {static_cast<float>(o.x) * scale, static_cast<float>(o.z) * scale};
}

std::int32_t rotate_dir(std::int32_t dir, std::int32_t steps)
{
    if (static_cast<std::uint32_t>(dir) > 7)
        return -1;
    // The remainder of a negative sum is negative in C++, hence the second step: dir 1 with steps
    // -3 gives -2, then 6.
    return ((dir + steps) % 8 + 8) % 8;
}

}  // namespace rothmel::stratum
