/*
 * Picks the link an arrow key leads to in one pass over the points. The pass keeps both the
 * best-scored point on the key's side and the nearest point in whatever direction, which serves as
 * the fallback. Equal scores or distances go to the lower index.
 */
#include "script/link_arrows.h"

#include <cmath>

namespace {

struct Direction {
    float x;
    float y;
};

// Screen y grows downwards, so Up is -1.
std::optional<Direction> KeyDirection(std::uint32_t key)
{
    switch (key) {
    case 0x25: return Direction{-1.0f, 0.0f};
    case 0x26: return Direction{0.0f, -1.0f};
    case 0x27: return Direction{1.0f, 0.0f};
    case 0x28: return Direction{0.0f, 1.0f};
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::size_t> PickLinkByArrow(const std::vector<POINT>& points, POINT start, std::uint32_t key,
                                           bool linkHovered)
{
    const std::optional<Direction> direction = KeyDirection(key);
    if (!direction)
        return std::nullopt;
    std::optional<std::size_t> best;
    float bestScore = 0.0f;
    std::optional<std::size_t> nearest;
    float nearestDistance = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto dx = static_cast<float>(points[i].x - start.x);
        const auto dy = static_cast<float>(points[i].y - start.y);
        const float d2 = dx * dx + dy * dy;
        // Also keeps the square root below from being a zero divisor.
        if (d2 <= 0.0f)
            continue;
        if (!nearest || d2 < nearestDistance) {
            nearest = i;
            nearestDistance = d2;
        }
        const float along = dx * direction->x + dy * direction->y;
        // Drops points behind the start and those exactly sideways.
        if (along <= 0.0f)
            continue;
        const float c = along / std::sqrt(d2);
        // c is the cosine of the angle off the axis. For Right, a point at (100, 0) scores 0.01 *
        // 10000 = 100 and one at (30, 30) scores 0.51 * 1800 = 918, so the farther one wins. With
        // 1.00 in place of 1.01, points on the axis would all score 0 whatever their distance.
        const float score = (1.01f - c * c) * d2;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (!best && !linkHovered)
        return nearest;
    return best;
}
