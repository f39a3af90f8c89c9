/*
 * Two linear searches for the nearest entry of a span, one measuring to unit areas in floating
 * point, the other between cells in whole numbers. Both return an iterator into the caller's data,
 * which must outlive the result.
 */
#include "battle/support/nearest_candidates.h"

#include <cmath>

#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

// With target (5, 5), a direction of 8 or more and an area centred on (8, 9), dx is 3, dz is 4 and
// the result is 5.
double distance_to_step(const direction_candidate_t& candidate, stratum::horizontal_t target)
{
    const stratum::horizontal_t offset = stratum::dir_offset(candidate.direction);
    const stratum::float_point_t centre = stratum::rect_center(candidate.unit->area());
    const double dx = static_cast<double>(centre.x) - (static_cast<double>(target.x) + offset.x);
    const double dz = static_cast<double>(centre.z) - (static_cast<double>(target.z) + offset.z);
    return std::sqrt(dx * dx + dz * dz);
}

std::int64_t squared_distance(stratum::horizontal_t a, stratum::horizontal_t b)
{
    // Widening before the subtraction keeps the difference from being computed in a narrower
    // coordinate type.
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
    const std::int64_t dz = static_cast<std::int64_t>(a.z) - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

std::span<const direction_candidate_t>::iterator nearest_direction_candidate(
    std::span<const direction_candidate_t> candidates, stratum::horizontal_t target)
{
    auto best = candidates.end();
    double best_distance = 0.0;
    for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
        // Candidates without a unit are skipped, so a range holding nothing else also gives the
        // end.
        if (!candidate->unit)
            continue;
        const double distance = distance_to_step(*candidate, target);
        if (best == candidates.end() || distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

std::span<const stratum::horizontal_t>::iterator nearest_point(std::span<const stratum::horizontal_t> points,
                                                                stratum::horizontal_t target)
{
    auto best = points.end();
    std::int64_t best_distance = 0;
    for (auto point = points.begin(); point != points.end(); ++point) {
        const std::int64_t distance = squared_distance(*point, target);
        // For target (4, 6), the points (1, 2) and (4, 1) both give 25; the strict comparison
        // keeps the first.
        if (best == points.end() || distance < best_distance) {
            best = point;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace rothmel::battle
