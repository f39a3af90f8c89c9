/*
 * Turns a flight skill's range and arc factor into two floor points and a height for drawing a
 * throw. The facing picks both the step along the grid and the adjustment of the length.
 */
#include "battle/io/throw_arc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kRangeWord = 0x20;
constexpr std::size_t kArcFactor = 0x34;
constexpr double kLeaveHands = 0.35;
constexpr std::array<stratum::horizontal_t, 8> kSteps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Range 10 facing north: a flat throw gives 9.1, capped to 4; a high one gives 9.85 times 0.8, or
// 7.88. Facing south the high one is stretched to 11.82. East and west keep the shortened length.
double flight_length(double range, bool flat, std::int32_t facing)
{
    double length = range - (flat ? 0.9 : 0.15);
    switch (facing) {
    case 0: return flat ? std::min(length, 4.0) : length * 0.8;
    case 1:
    case 7: return flat ? std::min(length, 4.0) : length;
    case 3:
    case 5: return flat ? std::min(length, 3.75) : length;
    case 4: return flat ? std::min(length, 3.75) : length * 1.2;
    default: return length;
    }
}

// The half moves from the cell's corner to its centre. A diagonal step counts fully on both axes,
// so the same number of steps reaches farther than a straight one.
stratum::float_point_t along(stratum::horizontal_t cell, stratum::horizontal_t step, double steps)
{
    return {static_cast<float>(cell.x + 0.5 + step.x * steps), static_cast<float>(cell.z + 0.5 + step.z * steps)};
}

}  // namespace

throw_arc_t throw_arc(const info::skillinf_t& flight, stratum::horizontal_t cell, std::int32_t facing)
{
    // Brings any facing into 0 to 7, negative ones too: -1 becomes 7 and 9 becomes 1. The index
    // into the steps relies on it.
    const std::int32_t direction = ((facing % 8) + 8) % 8;
    const bool flat = std::fabs(fields::read_at<float>(flight, kArcFactor)) < 1.0f;
    const double length = flight_length(fields::read_at<std::int32_t>(flight, kRangeWord), flat, direction);
    const stratum::horizontal_t step = kSteps[static_cast<std::size_t>(direction)];
    return {along(cell, step, kLeaveHands), along(cell, step, length), flat ? 3.75f : 7.5f};
}

}  // namespace rothmel::battle
