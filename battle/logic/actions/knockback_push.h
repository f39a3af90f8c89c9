// The push of a knockback, cell by cell: a blown unit that runs into a movable unit hands its
// remaining steps on to it, so that whole rows of units are pushed. Used by the knockback action
// and, as a trial run, by its AI test.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Units down to below 1 HP that are still blown as bodies.
using body_set_t = std::set<std::shared_ptr<unit::unit_t>>;

struct push_records_t {
    // Every unit that moved at least one cell (or still had steps at the end).
    std::set<unit::unit_t*> moved;
    // A unit's area before its first move.
    std::map<unit::unit_t*, stratum::both_edge_t> origins;
    // Why a unit's last step failed: the blocking unit, or null for a solid cell.
    std::map<unit::unit_t*, unit::unit_t*> stops;
};

// The push direction of the row (P0 0: away from the source by the centres of the two areas,
// -1 when they coincide; else the source's facing).
std::int32_t push_direction(const unit::unit_t& victim, const unit::unit_t& source, const info::skillinf_t& row);
// The row's push distance: P1, at least 1 and at most the floor's cell count.
std::int32_t push_distance(const info::skillinf_t& row);
// A unit that may be pushed along: alive, no object, not held, without passive 136.
bool pushable(unit::unit_t& unit);

// Pushes the victim and everything it runs into; returns the push direction. `moved_flag`, when
// given, is set once any unit moved. Bodies stand at 1 HP in the battle's unit list while the push
// runs, and are put back as they were afterwards, also when it is left by an exception.
std::int32_t knockback_push(unit::unit_t& victim, unit::unit_t& source, const info::skillinf_t& row,
                            push_records_t& records, const body_set_t& bodies, bool* moved_flag);

}  // namespace rothmel::battle::logic
