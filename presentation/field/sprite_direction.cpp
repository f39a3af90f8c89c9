/*
 * Turns a view angle into the drawing to show: snap_view_angle settles the angle, sprite_variant
 * maps it to a number and a mirroring, and direction_motion_name puts the number into the motion
 * name. No state is kept here, so the caller has to hold the last settled angle and pass it in
 * again.
 */
#include "presentation/field/sprite_direction.h"

#include <cmath>

namespace senvaro {
namespace {

bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// The eight-direction sector of mode 8 and -8; outside 0..6 for angles just short of a turn.
std::int32_t eighth(float degrees) { return ~static_cast<std::int32_t>(std::trunc((degrees + 22.5f) / -45.0f)); }

}  // namespace

bool snap_view_angle(std::int32_t d, std::int32_t p, std::int32_t& snapped)
{
    // The last angle decides the side of a band's middle: at 350 a last angle of 30 gives 1 and
    // one of 200 gives 359, so the mirroring does not flicker there. Gaps such as 21 to 24 leave
    // snapped untouched.
    if (within(d, 0, 20) || within(d, 340, 359))
        snapped = within(p, 0, 179) ? 1 : 359;
    else if (within(d, 25, 65))
        snapped = within(p, 45, 224) ? 46 : 44;
    else if (within(d, 70, 110))
        snapped = 91;
    else if (within(d, 115, 155))
        snapped = within(p, 135, 314) ? 136 : 134;
    else if (within(d, 160, 200))
        snapped = p < 180 ? 179 : 181;
    else if (within(d, 205, 245))
        snapped = within(p, 45, 224) ? 224 : 226;
    else if (within(d, 250, 290))
        snapped = 269;
    else if (within(d, 295, 335))
        snapped = within(p, 135, 314) ? 314 : 316;
    else
        return false;
    return true;
}

sprite_variant_t sprite_variant(std::int32_t mode, float a)
{
    const bool front_half = a < 180.0f;
    const auto quarter = static_cast<std::int32_t>(std::trunc(a / 90.0f));
    switch (mode) {
    case 1:
        return {1, false};
    case 2:
        return {1, front_half};
    case 4:
        return {quarter == 1 || quarter == 2 ? 1 : 3, front_half};
    case 8: {
        static constexpr std::int32_t kIndex[7] = {3, 2, 1, 0, 1, 2, 3};
        // For 91 the quotient is -2.52, cut to -2, whose complement is 1: index 2, mirrored. 269
        // gives 5: index 2, not mirrored. Around 0 the result is -1 or 7, which means variant 4.
        const std::int32_t k = eighth(a);
        if (k < 0 || k > 6)
            return {4, false};
        return {kIndex[k], front_half && k != 3};
    }
    case -1:
        return {0, false};
    case -2:
        return {static_cast<std::int32_t>(std::trunc(a / 180.0f)) == 1 ? 7 : 1, false};
    case -4:
        return {quarter == 1 ? 7 : quarter == 2 ? 1 : quarter == 3 ? 3 : 5, false};
    case -8: {
        static constexpr std::int32_t kIndex[7] = {5, 6, 7, 0, 1, 2, 3};
        const std::int32_t k = eighth(a);
        return {k < 0 || k > 6 ? 4 : kIndex[k], false};
    }
    default:
        return {0, false};
    }
}

bool is_direction_template(const std::string& name) { return name.size() >= 2 && name[name.size() - 2] == '%'; }

std::string direction_motion_name(const std::string& requested, std::int32_t index)
{
    std::string name = requested;
    // Replaced before the cut, so a name of 32 characters with a one-digit number comes to 31 and
    // stays whole.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "%d") == 0)
        name.replace(name.size() - 2, 2, std::to_string(index));
    if (name.size() > kLongestMotionName)
        name.resize(kLongestMotionName);
    return name;
}

}  // namespace senvaro
