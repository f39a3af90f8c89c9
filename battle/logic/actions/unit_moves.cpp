/*
 * Answers whether a unit stands on a particular trap, moves a held unit after its holder, and
 * keeps the list of units to look at again. The snapshot variant of the trap test remembers its
 * answer per cell, so asking again about a unit that stands still costs no second search. When a
 * holder moves, its hold is updated first, then the held unit is moved and reported to the
 * callback. The pending list is one process-wide vector of weak references, so being queued keeps
 * no unit alive.
 */
#include "battle/logic/actions/unit_moves.h"

#include <cmath>
#include <limits>

#include "battle/battle_system.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kSpecialTrapSubtype = 5;
// Stands in for a missing coordinate in the distance to a centre.
constexpr double kMissingDistance = 1.0e30;

double squared_distance(std::int32_t x, std::int32_t z, double cx, double cz)
{
    const double dx = x - cx;
    const double dz = z - cz;
    const double d = dx * dx + dz * dz;
    // NaN compares false with everything, so such a cell could never win; the large finite value
    // still beats the infinity the search starts from.
    return std::isnan(d) ? kMissingDistance : d;
}

// The cell of the area nearest the point, scanning rows from the low corner; the first wins ties.
stratum::horizontal_t nearest_cell(const stratum::both_edge_t& area, double cx, double cz)
{
    stratum::horizontal_t best = area.lo;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            if (const double d = squared_distance(x, z, cx, cz); d < best_distance) {
                best_distance = d;
                best = {x, z};
            }
    return best;
}

stratum::horizontal_t follow_cell(unit::unit_t& holder, const unit::unit_t& follower)
{
    if (holder.size <= 1)
        return holder.position();
    const stratum::both_edge_t& area = follower.area();
    // `hi` is exclusive, hence the -1: a follower with x from 4 to 6 covers cells 4 and 5 and has
    // its centre at 4.5. If the holder covers both cells in one row, they tie and 4 wins.
    const double cx = area.lo.x + ((area.hi.x - 1) - area.lo.x) / 2.0;
    const double cz = area.lo.z + ((area.hi.z - 1) - area.lo.z) / 2.0;
    return nearest_cell(holder.area(), cx, cz);
}

}  // namespace

std::vector<std::weak_ptr<unit::unit_t>>& pending_units()
{
    static std::vector<std::weak_ptr<unit::unit_t>> units;
    return units;
}

void queue_pending_unit(const std::shared_ptr<unit::unit_t>& unit) { pending_units().push_back(unit); }

bool unit_on_kind5_object(system_t& system, const stratum::both_edge_t& area)
{
    if (area.hi.x - area.lo.x > 1 || area.hi.z - area.lo.z > 1)
        return false;
    return system.lowers.any_in_rect(area, [](unit::lower_t& object) {
        const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object);
        return trap != nullptr && trap->record != nullptr && trap->record->word_20 == kSpecialTrapSubtype;
    });
}

bool on_kind5_object(unit::unit_snapshot_t& snapshot)
{
    unit::trap_cell_cache_t& cache = snapshot.trap_cell;
    const stratum::horizontal_t at = snapshot.unit->position();
    if (cache.valid && cache.x == at.x && cache.z == at.z)
        return cache.answer;
    cache.valid = true;
    cache.x = at.x;
    cache.z = at.z;
    cache.answer = snapshot.unit->owner != nullptr && unit_on_kind5_object(*snapshot.unit->owner, snapshot.unit->area());
    return cache.answer;
}

void update_hold_after_move(unit::unit_t& holder, const follower_moved_t& moved)
{
    if (!holder.hold)
        return;
    const std::shared_ptr<unit::unit_t> follower = unit::held_of(*holder.hold);
    if (!follower)
        return;
    holder.hold->current = holder.position();
    const stratum::horizontal_t destination = follow_cell(holder, *follower);
    if (follower->position() == destination)
        return;
    // Copied before the move, because the callback is told the area left behind. The callback must
    // not be empty: calling an empty std::function throws.
    const stratum::both_edge_t old_area = follower->area();
    follower->move_to(destination);
    moved(*follower, old_area);
}

}  // namespace rothmel::battle::logic
