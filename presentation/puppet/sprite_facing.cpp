/*
 * Turns a facing angle into a drawn direction and a mirror flag. The angle is wrapped to one turn
 * and cut into sectors by the mode, and sectors past the middle are folded back as mirror images.
 * The last mirror flag settles angles where either side would do.
 */
#include "presentation/puppet/sprite_facing.h"

#include <cmath>
#include <numbers>

namespace rothmel::puppet {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float wrap_turn(float theta)
{
    if (!std::isfinite(theta))
        return 0.0f;
    float wrapped = std::fmod(theta, 2.0f * kPi);
    if (wrapped < 0.0f)
        wrapped += 2.0f * kPi;
    // Adding a turn to a tiny negative can round to exactly 2 pi, which must become 0.
    return wrapped >= 2.0f * kPi ? 0.0f : wrapped;
}

std::int32_t sector(float theta, float half_width, std::int32_t base, std::int32_t count)
{
    // Angle 0 lies in the middle of sector base. With eight sectors and base 4, pi / 2 gives 4 + 2
    // = 6, which common_end makes direction 2 mirrored.
    const auto index = base - static_cast<std::int32_t>((theta + half_width) / (-2.0f * half_width));
    return ((index % count) + count) % count;
}

sprite_facing_t common_end(std::int32_t i)
{
    const bool mirrored = i > 4;
    return {mirrored ? 8 - i : i, mirrored};
}

}  // namespace

std::int32_t variant_mode(const std::array<bool, 5>& exists)
{
    if (exists[0] && exists[1] && exists[2] && exists[3] && exists[4])
        return 4;
    if (exists[1] && exists[3])
        return 2;
    if (exists[0] && exists[2] && exists[4])
        return 3;
    return exists[0] ? 1 : 0;
}

sprite_facing_t sprite_facing(std::int32_t mode, float theta, bool was_mirrored)
{
    theta = wrap_turn(theta);
    switch (mode) {
    case 3:
        return common_end(sector(theta, kPi / 4.0f, 2, 4) * 2);
    case 4:
        return common_end(sector(theta, kPi / 8.0f, 4, 8));
    case 2: {
        std::int32_t i = sector(theta, kPi / 8.0f, 4, 8);
        switch (i) {
        // Sectors 0 and 4 lie on the mirror axis and keep the side last used; 2 and 6 borrow
        // variant 1.
        case 0:
            i = was_mirrored ? 7 : 1;
            break;
        case 2:
            return {1, false};
        case 4:
            i = was_mirrored ? 5 : 3;
            break;
        case 6:
            return {1, true};
        default:
            break;
        }
        return common_end(i);
    }
    default:
        // One drawn direction, mirrored with some hysteresis so that it does not flicker.
        if (!was_mirrored)
            return {0, theta >= 0.2617994f && theta < 2.8797934f};
        return {0, theta >= 6.021386f || theta < 3.403392f};
    }
}

}  // namespace rothmel::puppet
