/*
 * Converts between floor cells, directions, angles and curves with functions that keep no state.
 * Missing or invalid input comes back as NaN or false instead of a usable-looking number, so
 * callers must test for it. Directions 0 to 7 mean the same in the step table and in the angle
 * functions.
 */
#include "presentation/interface/geometry.h"

#include <cmath>
#include <limits>

namespace rothmel::Interface {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

}  // namespace

float floor_extent_t::cell_to_world_x(double cell) const
{
    if (std::isnan(cell))
        return kNaN;
    // The halving is an integer division: with a width of 9, cell 4 lies at 0 and cell 0 at -20.
    return static_cast<float>((cell - width / 2) * kCellSize);
}

float floor_extent_t::cell_to_world_z(double cell) const
{
    if (std::isnan(cell))
        return kNaN;
    return static_cast<float>(((height - 1 - cell) - height / 2) * kCellSize);
}

float floor_extent_t::cell_to_world_x(std::int32_t cell) const
{
    // Tested before the conversion, because the marker as a double would be an ordinary, huge
    // negative cell.
    return cell == kMissingCell ? kNaN : cell_to_world_x(static_cast<double>(cell));
}

float floor_extent_t::cell_to_world_z(std::int32_t cell) const
{
    return cell == kMissingCell ? kNaN : cell_to_world_z(static_cast<double>(cell));
}

D3DXVECTOR3 floor_extent_t::cell_centre(std::int32_t x, std::int32_t z) const
{
    return {cell_to_world_x(x), 0.0f, cell_to_world_z(z)};
}

float parabola_t::at(double x) const
{
    const double u = x + shift;
    return static_cast<float>(a * u * u + b * u + c);
}

// The three x values must differ, or a denominator becomes 0. For the hop x0 is 0, so shift
// becomes 1 and the fit uses 1, 1.5 and 2; a height h gives A = -4h, B = 12h, C = -8h.
parabola_t fit_parabola(double x0, double y0, double x1, double y1, double x2, double y2)
{
    double shift = 0.0;
    while (x0 + shift == 0.0 || x1 + shift == 0.0)
        shift += 1.0;
    const double u0 = x0 + shift, u1 = x1 + shift, u2 = x2 + shift;
    const double d0 = (u0 - u1) * (u0 - u2);
    const double d1 = (u1 - u0) * (u1 - u2);
    const double d2 = (u2 - u0) * (u2 - u1);
    // Lagrange form expanded into A·u² + B·u + C.
    const double a = y0 / d0 + y1 / d1 + y2 / d2;
    const double b = -(y0 * (u1 + u2) / d0 + y1 * (u0 + u2) / d1 + y2 * (u0 + u1) / d2);
    const double c = y0 * u1 * u2 / d0 + y1 * u0 * u2 / d1 + y2 * u0 * u1 / d2;
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(shift)};
}

parabola_t hop_curve(double height)
{
    return fit_parabola(0.0, 0.0, 0.5, height, 1.0, 0.0);
}

D3DXVECTOR3 lerp3(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float t)
{
    if (a.x == b.x && a.y == b.y && a.z == b.z)
        return a;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A positive elevation lowers the point; with both angles 0 it lies at (0, 0, distance).
D3DXVECTOR3 orbit_offset(float turn, float elevation, float distance)
{
    return {distance * std::cos(elevation) * std::sin(turn), -distance * std::sin(elevation),
            distance * std::cos(elevation) * std::cos(turn)};
}

float facing_angle(float x, float z)
{
    if (x == 0.0f && z == 0.0f)
        return kNaN;
    // +z gives 0 and +x gives π/2. The result runs from -π/2 to 3π/2 and is not wrapped.
    return std::atan2(-z, x) + 1.5707964f;
}

float direction_angle(std::int64_t direction)
{
    if (direction < 0 || direction > 7)
        return kNaN;
    // Direction 2 gives π/2, the same angle facing_angle() gives for its step towards +x.
    return static_cast<float>(direction) * 6.2831855f * 0.125f;
}

bool direction_step(std::int64_t direction, std::int32_t& dx, std::int32_t& dz)
{
    if (direction < 0 || direction > 7)
        return false;
    dx = kSteps[direction][0];
    dz = kSteps[direction][1];
    return true;
}

}  // namespace rothmel::Interface
