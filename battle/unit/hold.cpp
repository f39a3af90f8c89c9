/*
 * Creates, reads and ends the record that ties a holder to the unit it holds, and finds a cell for
 * putting a unit down. The holder's `hold` owns the record and the held unit's `hold_link` only
 * observes it, so clearing the former normally expires the latter. The record in turn refers to
 * both units weakly and keeps neither alive, which is why its readers handle a missing partner. A
 * new hold goes through make_hold, which clears older ties before it sets both ends.
 */
#include "battle/unit/hold.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

namespace {

// The shared pointer is stored as a weak one. A strong one would make a cycle, since the holder
// owns the record that points back to it.
unit_link_t link_to(unit_t& unit) { return {unit.serial, unit.shared_unit()}; }

constexpr std::int32_t kLandingRadius = 8;
constexpr float kLandingTurn = 0.017453292f;  // one degree

bool fits_at(unit_t& unit, stratum::horizontal_t cell)
{
    // A unit without a table record is tested with mover id 0; one without an owner fits nowhere.
    const std::int32_t mover = unit.record != nullptr ? unit.record->id : 0;
    return unit.owner != nullptr &&
           is_rect_passable(*unit.owner, cell, mover, unit.size, kMoveWalk, false, nullptr, unit.serial);
}

// A missing coordinate becomes NaN, which survives the arithmetic of the aim and is caught in
// squared_distance.
float axis_or_nan(std::int32_t v) { return v == stratum::kMissing ? std::nanf("") : static_cast<float>(v); }

// Just past the wanted point as seen from the anchor's centre, turned by one degree.
stratum::float_point_t landing_aim(const unit_t& anchor, stratum::horizontal_t wanted)
{
    // With the centre at (5, 5) and (8, 5) wanted, the reach is 3.1 and the angle one degree, so
    // the aim is about (8.10, 5.05). A point wanted exactly at the centre still works: the angle
    // starts from 0 and the reach is 0.1.
    const stratum::float_point_t centre = stratum::rect_center(anchor.area());
    const float dx = axis_or_nan(wanted.x) - centre.x, dz = axis_or_nan(wanted.z) - centre.z;
    const float reach = std::sqrt(dx * dx + dz * dz) + 0.1f;
    const float angle = std::atan2(dz, dx) + kLandingTurn;
    return {centre.x + reach * std::cos(angle), centre.z + reach * std::sin(angle)};
}

// The border of the area grown by r, rows of increasing z, each of increasing x.
std::vector<stratum::horizontal_t> ring_cells(const stratum::both_edge_t& area, std::int32_t r)
{
    // The upper edge of an area is exclusive, hence the -1. An area from (4, 4) to (6, 6) grown by
    // 1 spans 3 to 6 on both axes, and its border has 12 cells.
    const std::int32_t x0 = area.lo.x - r, x1 = area.hi.x - 1 + r, z0 = area.lo.z - r, z1 = area.hi.z - 1 + r;
    std::vector<stratum::horizontal_t> cells;
    for (std::int32_t z = z0; z <= z1; ++z)
        for (std::int32_t x = x0; x <= x1; ++x)
            if (z == z0 || z == z1 || x == x0 || x == x1)
                cells.push_back({x, z});
    return cells;
}

float squared_distance(stratum::horizontal_t cell, stratum::float_point_t aim)
{
    const float dx = static_cast<float>(cell.x) - aim.x, dz = static_cast<float>(cell.z) - aim.z;
    const float d = dx * dx + dz * dz;
    // A missing wanted point leaves every cell equally near: the visiting order decides.
    return std::isnan(d) ? 0.0f : d;
}

}  // namespace

std::shared_ptr<hug_t> make_hold(unit_t& holder, unit_t& held)
{
    drop_hold(holder);
    drop_hold(held);
    auto record = std::make_shared<hug_t>();
    record->holder = link_to(holder);
    record->held = link_to(held);
    record->current = holder.position();
    // The current point equals the waypoint at the start, so next_point answers with the held
    // unit's position until `current` changes.
    record->waypoint = holder.position();
    record->after_waypoint = held.position();
    const stratum::float_point_t from = stratum::rect_center(holder.area());
    const stratum::float_point_t to = stratum::rect_center(held.area());
    const float dx = to.x - from.x, dz = to.z - from.z;
    // Centres no more than 0.1 cell apart give no usable direction and take 0. The next line also
    // turns a result outside 0 to 7 into 0, so `dir` is valid for a new record.
    const std::int32_t dir = dx * dx + dz * dz > 0.01f ? direction_toward(from, to) : 0;
    record->dir = dir >= 0 && dir < 8 ? dir : 0;
    holder.hold = record;
    held.hold_link = record;
    return record;
}

facing_hold_t make_hold_facing(unit_t& holder, unit_t& held)
{
    facing_hold_t result{make_hold(holder, held)};
    const std::int32_t dir = result.record->dir;
    // Half a turn among eight directions: 1 becomes 5, and 6 becomes 2.
    result.reverse_dir = dir >= 0 && dir < 8 ? (dir + 4) % 8 : -1;
    return result;
}

void drop_hold(unit_t& unit)
{
    // This ends the unit's part as held and then its part as holder. The partner's link is cleared
    // only if it still points to this very record, so a newer hold by another unit is left alone.
    unit.hold_link.reset();
    // The unit it held is let go even while someone else still keeps the record.
    if (unit.hold)
        if (const std::shared_ptr<unit_t> held = held_of(*unit.hold); held && held->hold_link.lock() == unit.hold)
            held->hold_link.reset();
    unit.hold.reset();
}

hold_end_t end_hold(unit_t& holder)
{
    // The move empties the holder's slot at once, while the local pointer keeps the record
    // readable for the result. If the held unit is gone, the hold has still ended but the result
    // is empty, so callers must check `held` before using `next`.
    const std::shared_ptr<hug_t> record = std::move(holder.hold);
    if (!record)
        return {};
    hold_end_t result{next_point(*record), holder_of(*record), held_of(*record)};
    if (!result.held)
        return {};
    result.held->hold_link.reset();
    return result;
}

stratum::horizontal_t next_point(const hug_t& record)
{
    if (record.current == record.waypoint)
        return record.after_waypoint;
    // Away from the waypoint the next point is one step along `dir`: from (3, 4) with an offset of
    // (1, 0) it is (4, 4).
    const stratum::horizontal_t step = stratum::dir_offset(record.dir);
    return {record.current.x + step.x, record.current.z + step.z};
}

stratum::both_edge_t next_area(const hug_t& record)
{
    const stratum::horizontal_t lo = next_point(record);
    const std::shared_ptr<unit_t> held = held_of(record);
    const std::int32_t width = held ? held->area().hi.x - held->area().lo.x : 1;
    const std::int32_t depth = held ? held->area().hi.z - held->area().lo.z : 1;
    return {lo, {lo.x + width, lo.z + depth}};
}

std::shared_ptr<unit_t> holder_of(const hug_t& record) { return record.holder.unit.lock(); }

std::shared_ptr<unit_t> held_of(const hug_t& record) { return record.held.unit.lock(); }

std::shared_ptr<unit_t> lock_chain(const unit_t& unit)
{
    const std::shared_ptr<hug_t> record = unit.hold_link.lock();
    return record ? holder_of(*record) : nullptr;
}

bool in_hold(const unit_t& unit) { return unit.hold != nullptr || !unit.hold_link.expired(); }

std::int32_t hold_role(const unit_t& unit)
{
    // Being held is tested first, so a unit that is both held and holding reports 1.
    if (!unit.hold_link.expired())
        return 1;
    return unit.hold ? -1 : 0;
}

std::int32_t link_state(const unit_t& unit)
{
    std::shared_ptr<unit_t> partner;
    if (const std::shared_ptr<hug_t> held_by = unit.hold_link.lock())
        partner = holder_of(*held_by);
    else if (unit.hold)
        partner = held_of(*unit.hold);
    else
        return 0;
    return partner ? 1 : -1;
}

void restore_hold(unit_t& holder, unit_t& held)
{
    // The restored record must be taken before make_hold, which drops the holder's current hold.
    // Its links are not reused: the new record points to the live units, and only the points and
    // the direction are copied over.
    const std::shared_ptr<hug_t> saved = holder.hold;
    const std::shared_ptr<hug_t> record = make_hold(holder, held);
    if (!saved)
        return;
    record->current = saved->current;
    record->waypoint = saved->waypoint;
    record->after_waypoint = saved->after_waypoint;
    record->dir = saved->dir;
}

landing_cell_t find_landing_cell(unit_t& unit, const unit_t& anchor, stratum::horizontal_t wanted)
{
    if (fits_at(unit, wanted))
        return {wanted, true};
    const stratum::float_point_t aim = landing_aim(anchor, wanted);
    // Rings are searched from the inside out, so a fitting cell in ring 1 wins even when one in
    // ring 2 lies nearer the aim. Cells inside the anchor's own area are not tried, except the
    // wanted one above.
    for (std::int32_t r = 1; r <= kLandingRadius; ++r) {
        std::vector<stratum::horizontal_t> cells = ring_cells(anchor.area(), r);
        // Stability matters: cells at equal distance keep the order of ring_cells, lower z first
        // and then lower x, so the choice is repeatable.
        std::stable_sort(cells.begin(), cells.end(), [&](stratum::horizontal_t a, stratum::horizontal_t b) {
            return squared_distance(a, aim) < squared_distance(b, aim);
        });
        for (const stratum::horizontal_t cell : cells)
            if (fits_at(unit, cell))
                return {cell, true};
    }
    return {unit.position(), false};
}

}  // namespace rothmel::battle::unit
