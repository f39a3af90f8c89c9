/*
 * Moves the user along its facing before the targets are computed, then clears the cell it ends
 * on. The path is worked out first without moving anyone; only if it leads to another cell is the
 * user moved, its new area recorded and its hold updated. A player then pushes sharing units back
 * against the dash direction, which relies on the user already standing on its final cell. Pushed
 * units are moved at once but queued for display only when all of them have settled.
 */
#include "battle/logic/actions/dash_action.h"

#include <map>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

// The first live unit other than the user that stands on the user's cell or shares its low
// corner with another unit of the list. The user itself is never picked: pushing it back would
// undo its own dash.
unit::unit_t* first_sharer(const std::vector<unit::unit_t*>& units, const unit::unit_t& user,
                           const std::map<std::int32_t, stratum::horizontal_t>& blocked)
{
    // A blocked unit is no longer a candidate but still counts as a neighbour: if A and B share a
    // cell and A is blocked, B is picked.
    for (unit::unit_t* candidate : units) {
        if (candidate == &user || blocked.contains(static_cast<std::int32_t>(candidate->serial)))
            continue;
        const stratum::horizontal_t cell = candidate->position();
        if (cell == user.position())
            return candidate;
        for (const unit::unit_t* other : units)
            if (other != candidate && other->position() == cell)
                return candidate;
    }
    return nullptr;
}

// The raw pointers stay valid only while the system keeps its units, so the list is meant for use
// within one call.
std::vector<unit::unit_t*> live_units(system_t& system)
{
    std::vector<unit::unit_t*> units;
    for (const auto& [serial, unit] : system.units)
        if (unit && unit->stored_hp() >= 1.0)
            units.push_back(unit.get());
    return units;
}

}  // namespace

bool dash_t::global_before_compute(target_list& targets)
{
    unit::unit_t& mover = *user->unit;
    if (refuse_held_user(*order, mover, *effect))
        return false;
    const std::int32_t cells = param_word(0);
    // A negative count flips the offset and leaves the facing alone: with offset (0, 1) and a
    // count of -3 the user slides along (0, -1) and still looks ahead.
    stratum::horizontal_t offset = stratum::dir_offset(mover.dir);
    if (cells < 0)
        offset = {-offset.x, -offset.z};
    const stratum::horizontal_t end = rush(offset, capped_cells(cells));
    // When the first step is already blocked, nothing is moved or queued and nobody is pushed.
    if (end != mover.position()) {
        mover.move_to(end);
        // The area has to be read after move_to, or the order would record the cells the user
        // left.
        order->user.cells2 = mover.area();
        if (param_word(1) != 0)
            push_dash_actor(*order, mover, mover.dir, player_bit(mover));
        update_hold_in_order({order, nullptr}, mover);
        if (player_bit(mover) && system != nullptr)
            push_back_sharers(offset);
    }
    // The result depends only on whether there are targets, not on whether the user moved.
    return !targets.empty();
}

stratum::horizontal_t dash_t::rush(stratum::horizontal_t offset, std::int32_t cells)
{
    unit::unit_t& mover = *user->unit;
    const std::int32_t kind = player_bit(mover) ? 1 : 0;
    stratum::horizontal_t p = mover.position();
    // The position advances only after both tests pass, so the result is the last cell that
    // fitted. With a count of 3 and the second step blocked, the user goes one cell; the unit
    // itself is not moved here.
    for (std::int32_t i = 0; i < cells; ++i) {
        const stratum::horizontal_t next = step_from(p, offset);
        // A companion this use summoned stands where it came in: the rush stops short of it.
        if (order->summon_anchor && area_contains(*order->summon_anchor, next))
            break;
        if (!unit_fits_at(mover, next, kind))
            break;
        p = next;
    }
    return p;
}

void dash_t::push_back_sharers(stratum::horizontal_t offset)
{
    unit::unit_t& mover = *user->unit;
    const std::vector<unit::unit_t*> units = live_units(*system);
    const stratum::horizontal_t back{-offset.x, -offset.z};
    std::map<std::int32_t, stratum::horizontal_t> moved;
    std::map<std::int32_t, stratum::horizontal_t> stuck;
    // Each round moves one sharer a single step or marks it stuck, until no unmarked sharer is
    // left. If the user dashes along +x to (5, 2) with units on (5, 2) and (4, 2), the first steps
    // to (4, 2), and then whichever of the two is listed first is pushed on to (3, 2).
    while (unit::unit_t* sharer = first_sharer(units, mover, stuck)) {
        const stratum::horizontal_t next = step_from(sharer->position(), back);
        if (!unit_fits_at(*sharer, next, kStepNoUnits)) {
            stuck.emplace(static_cast<std::int32_t>(sharer->serial), sharer->position());
            continue;
        }
        sharer->move_to(next);
        subject_of(*sharer)->cells2 = sharer->area();
        // Keyed by serial, so a unit pushed several steps is queued once, at its final place.
        moved[static_cast<std::int32_t>(sharer->serial)] = next;
        // A move changes who shares a cell with whom, so units marked stuck earlier are looked at
        // again.
        stuck.clear();
    }
    for (const auto& entry : moved)
        if (const std::shared_ptr<unit::unit_t> unit = system->find_unit(static_cast<serial_t>(entry.first)))
            push_dash_actor(*order, *unit, unit->dir, false);
}

}  // namespace rothmel::battle::logic
