/*
 * Derives four times of an effect from its record. One function picks the point to which the
 * travel is measured, the other turns the distance to that point into a delay and shifts the later
 * three times by it; neither keeps state.
 */
#include "presentation/interface/effect_timing.h"

#include <cmath>

#include "presentation/interface/actor_table.h"
#include "presentation/interface/geometry.h"

namespace rothmel::Interface {
namespace {

constexpr std::uint8_t kDistanceDelay = 0x01;

}  // namespace

std::array<double, 4> effect_timing(std::int32_t record_id, const stratum::both_edge_t& source,
                                    stratum::float_point_t target)
{
    const effectinf_t* record = find_effect_record(record_id);
    if (record == nullptr)
        return {0.0, 0.0, 0.0, 0.0};
    double delay = record->time0;
    if (record->flags_a & kDistanceDelay) {
        const D3DXVECTOR3 from = stratum::world_position(stratum::rect_center(source));
        const D3DXVECTOR3 to = stratum::world_position(target);
        // Height does not count. For a world distance of 3 * kCellSize and a time0 of 0.1 the
        // delay is 0.3, and a time1 of 0.5 then comes out as 0.8.
        delay = std::hypot(to.x - from.x, to.z - from.z) / kCellSize * record->time0;
    }
    return {delay, record->time1 + delay, record->time2 + delay, record->time3 + delay};
}

stratum::float_point_t effect_timing_target(const stratum::both_edge_t& source,
                                            const std::vector<stratum::float_point_t>& points)
{
    const stratum::float_point_t centre = stratum::rect_center(source);
    if (points.empty())
        return centre;
    stratum::float_point_t nearest = points.front();
    float best = INFINITY;
    for (const stratum::float_point_t& p : points) {
        const float d = (p.x - centre.x) * (p.x - centre.x) + (p.z - centre.z) * (p.z - centre.z);
        // A NaN distance fails this test, so such a point can be returned only as the initial
        // front.
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

}  // namespace rothmel::Interface
