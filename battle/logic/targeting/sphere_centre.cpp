/*
 * Reduces a list of cells to one through the bounding sphere of their middle points, with every
 * failure it detects coming back as no cell.
 */
#include "battle/logic/targeting/sphere_centre.h"

#include <cmath>
#include <vector>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::battle::logic {

namespace {

// The coordinate truncated toward zero, or none when it is no number a cell coordinate holds.
std::optional<std::int32_t> truncated(float value)
{
    // The upper bound is exclusive because 2147483648.0f is one past the largest int32, and
    // casting such a value is undefined.
    if (!std::isfinite(value) || value < -2147483648.0f || value >= 2147483648.0f)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<stratum::horizontal_t> sphere_centre_cell(std::span<const stratum::horizontal_t> cells)
{
    if (cells.empty())
        return std::nullopt;
    std::vector<D3DXVECTOR3> points;
    points.reserve(cells.size());
    // Half a cell reaches the middle: cells (2,3) and (4,3) give x 2.5 and 4.5, a centre near 3.5
    // and so column 3.
    for (const stratum::horizontal_t cell : cells)
        points.emplace_back(static_cast<float>(cell.x) + 0.5f, 0.0f, static_cast<float>(cell.z) + 0.5f);
    D3DXVECTOR3 centre;
    float radius = 0.0f;
    if (FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<std::uint32_t>(points.size()), sizeof(D3DXVECTOR3),
                                         &centre, &radius)))
        return std::nullopt;
    const std::optional<std::int32_t> x = truncated(centre.x), z = truncated(centre.z);
    if (!x || !z)
        return std::nullopt;
    return stratum::horizontal_t{*x, *z};
}

}  // namespace rothmel::battle::logic
