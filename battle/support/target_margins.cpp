#include "battle/support/target_margins.h"

#include <algorithm>

#include "battle/unit/hold.h"
#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

// Wide arithmetic: a large margin must not wrap the grown edges around.
bool overlaps_grown(const stratum::both_edge_t& area, const stratum::both_edge_t& other, std::int32_t margin)
{
    const std::int64_t m = std::max(margin, 0);
    return std::int64_t{area.lo.x} - m < other.hi.x && other.lo.x < std::int64_t{area.hi.x} + m &&
           std::int64_t{area.lo.z} - m < other.hi.z && other.lo.z < std::int64_t{area.hi.z} + m;
}

}  // namespace

// Every object here has an area (a floor object's is its one cell), and overlapping a one-cell
// area is the same test as holding its position.
bool object_within_margin(const unit::unit_t& unit, const unit::object_t& object, std::int32_t margin)
{
    return overlaps_grown(unit.area(), object.area(), margin);
}

bool unit_overlaps_unit(const unit::unit_t& unit, const unit::unit_t& other, std::int32_t margin, bool follow_hold)
{
    if (follow_hold)
        if (const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(other))
            return overlaps_grown(unit.area(), holder->area(), margin);
    return overlaps_grown(unit.area(), other.area(), margin);
}

}  // namespace rothmel::battle
