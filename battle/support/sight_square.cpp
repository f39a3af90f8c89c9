/*
 * Tests two areas for overlap on the x and z axes after growing the first by a margin.
 */
#include "battle/support/sight_square.h"

#include <algorithm>
#include <memory>

#include "battle/unit/hold.h"
#include "battle/unit/unit.h"

namespace rothmel::battle {

bool area_within_margin(const stratum::both_edge_t& around, const stratum::both_edge_t& area, std::int32_t margin)
{
    // The 64-bit sums keep grown edges from wrapping. Comparisons are strict, so touching edges do
    // not count: edges 4 and 5 with margin 1 become 3 and 6, and an area starting at 6 is outside.
    const std::int64_t m = std::max(margin, 0);
    return std::int64_t{around.lo.x} - m < area.hi.x && area.lo.x < std::int64_t{around.hi.x} + m &&
           std::int64_t{around.lo.z} - m < area.hi.z && area.lo.z < std::int64_t{around.hi.z} + m;
}

bool object_within_margin(const unit::unit_t& unit, const unit::object_t& object, std::int32_t margin)
{
    return area_within_margin(unit.area(), object.area(), margin);
}

bool unit_overlaps_unit(const unit::unit_t& unit, const unit::unit_t& other, std::int32_t margin, bool follow_hold)
{
    // Without a holder the test falls through to the unit's own area.
    if (follow_hold)
        if (const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(other))
            return area_within_margin(unit.area(), holder->area(), margin);
    return area_within_margin(unit.area(), other.area(), margin);
}

}  // namespace rothmel::battle
