// Small shared geometry of the battle presentation: floor cells to world units, directions to
// angles, the hop curve through three points and straight interpolation.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::Interface {

inline constexpr std::int32_t kMissingCell = static_cast<std::int32_t>(0x80000000u);
inline constexpr float kCellSize = 5.0f;

// The floor the presentation stands on, in cells.
struct floor_extent_t {
    std::int32_t width = 0;
    std::int32_t height = 0;

    // x = (c - W/2)·5; z = ((H - 1 - c) - H/2)·5 (the z axis runs the other way); a missing
    // coordinate gives NaN. Fractional cells give fractional positions.
    float cell_to_world_x(double cell) const;
    float cell_to_world_z(double cell) const;
    float cell_to_world_x(std::int32_t cell) const;
    float cell_to_world_z(std::int32_t cell) const;
    D3DXVECTOR3 cell_centre(std::int32_t x, std::int32_t z) const;
};

// The parabola through three points, its x values shifted by c so that neither of the first two
// is 0: value(x) = A·(x + c)² + B·(x + c) + C.
struct parabola_t {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float shift = 0.0f;

    float at(double x) const;
};
parabola_t fit_parabola(double x0, double y0, double x1, double y1, double x2, double y2);
// The hop through (0, 0), (0.5, h), (1, 0).
parabola_t hop_curve(double height);

// a when both points are exactly equal, else a + (b - a)·t per component.
D3DXVECTOR3 lerp3(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float t);

// The point reached from the origin by (0, 0, d) turned by the elevation and then the turn.
D3DXVECTOR3 orbit_offset(float turn, float elevation, float distance);

// atan2(-z, x) + π/2 of a world direction; NaN for a zero direction.
float facing_angle(float x, float z);
// The yaw of a cell direction 0..7 (clockwise from north); NaN for anything else, which callers
// read as "keep the facing".
float direction_angle(std::int64_t direction);
// The cell step of a direction 0..7; false for anything else.
bool direction_step(std::int64_t direction, std::int32_t& dx, std::int32_t& dz);

}  // namespace rothmel::Interface
