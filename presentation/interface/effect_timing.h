// When the parts of a travelling effect happen: four times from its btEffect record, all moved
// later by the travel time when the record gives its first time per cell of distance.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::Interface {

// {delay, time1 + delay, time2 + delay, time3 + delay}, where delay is time0, or time0 per cell
// from the source rectangle's centre to the target point; zeros for a missing record.
std::array<double, 4> effect_timing(std::int32_t record_id, const stratum::both_edge_t& source,
                                    stratum::float_point_t target);
// The point the times are measured to: the source's centre without points, else the point
// nearest to it (the first of equals).
stratum::float_point_t effect_timing_target(const stratum::both_edge_t& source,
                                            const std::vector<stratum::float_point_t>& points);

}  // namespace rothmel::Interface
