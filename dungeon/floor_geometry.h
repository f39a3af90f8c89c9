// The geometry every part of a battle shares: the current floor size, cell numbers, cell
// rectangles, world positions (5 units a cell, world z against the row) and compass directions.
// Missing values: NaN in float coordinates, 0x80000000 in integer ones (0x80000001 in an
// exclusive upper bound), -1 for cell numbers and room indices.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::stratum {

using grid_no = std::int32_t;  // compared unsigned: -1 sorts after every cell

inline constexpr std::int32_t kMissing = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kMissingHigh = static_cast<std::int32_t>(0x80000001u);

struct horizontal_t {
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool operator==(const horizontal_t&) const = default;
    auto operator<=>(const horizontal_t&) const = default;
};

struct both_edge_t {
    horizontal_t lo;
    horizontal_t hi;  // exclusive
    bool operator==(const both_edge_t&) const = default;
    auto operator<=>(const both_edge_t&) const = default;
};

struct float_point_t {
    float x = 0.0f;
    float z = 0.0f;
};

struct floor_size_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t count = 0;
};

// Set by the floor object and by a restored map; zero before any floor.
extern floor_size_t current_floor_size;
void set_current_floor_size(std::int32_t width, std::int32_t height);

bool unsigned_less(grid_no a, grid_no b);
struct grid_less {
    bool operator()(grid_no a, grid_no b) const { return unsigned_less(a, b); }
};

grid_no to_grid_no(std::int32_t x, std::int32_t z);
inline grid_no to_grid_no(horizontal_t p) { return to_grid_no(p.x, p.z); }
horizontal_t grid_point(grid_no n);
float_point_t rect_center(const both_edge_t& rect);
float_point_t rects_midpoint(const both_edge_t& a, const both_edge_t& b);
D3DXVECTOR3 world_position(float_point_t p);
D3DXVECTOR3 world_position_at_height(float_point_t p, float height);
D3DXVECTOR3 rect_world_position(const both_edge_t& rect);
D3DXVECTOR3 grid_world_position(grid_no n);
// The cell point as a float point, NaN for a missing coordinate.
float_point_t to_float_point(horizontal_t p);

// Angle from north, clockwise; NaN for a vector without x and z.
float heading(const D3DXVECTOR3& v);
// Directions 0..7 clockwise from north; any other gives (0, 0).
horizontal_t dir_offset(std::int32_t dir);
float_point_t dir_vector(std::int32_t dir);
std::int32_t rotate_dir(std::int32_t dir, std::int32_t steps);

}  // namespace rothmel::stratum
