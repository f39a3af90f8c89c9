#include "battle/logic/actions/walk_action.h"

#include <map>
#include <memory>

#include "battle/battle_system.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/unit_geometry.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

std::int32_t move_kind(const unit::unit_t& unit) { return player_bit(unit) ? 1 : 0; }

bool cell_taken(system_t& system, stratum::horizontal_t p)
{
    for (const auto& [serial, unit] : system.units)
        if (unit && area_contains(unit->area(), p))
            return true;
    return false;
}

// The first live unit other than the walker covering the cell.
std::shared_ptr<unit::unit_t> other_live_unit_at(system_t& system, stratum::horizontal_t p, const unit::unit_t& walker)
{
    for (const auto& [serial, unit] : system.units)
        if (unit && unit.get() != &walker && unit->stored_hp() >= 1.0 && area_contains(unit->area(), p))
            return unit;
    return nullptr;
}

// Every unit's cell before the walk. The plan moves nobody, so all of them are put back, also a
// foe the walk exchanged places with.
using remembered_cells_t = std::map<std::shared_ptr<unit::unit_t>, stratum::horizontal_t>;

remembered_cells_t unit_cells(system_t& system)
{
    remembered_cells_t cells;
    for (const auto& [serial, unit] : system.units)
        if (unit)
            cells.emplace(unit, unit->position());
    return cells;
}

// Allies other than the player and the walker are listed with the cells the walk gave them.
bool listed_in_swaps(const unit::unit_t& unit, const unit::unit_t& walker)
{
    return unit::friendly_byte(unit.sides) != 0 && !player_bit(unit) && &unit != &walker;
}

bool one_cell(const unit::unit_t& unit)
{
    const stratum::both_edge_t& area = unit.area();
    return area.hi.x - area.lo.x == 1 && area.hi.z - area.lo.z == 1;
}

// Only a unit the plan lists can be carried along, so only such a unit gives way; a unit of one
// cell, as the walker is, so that the exchange puts it on no one else.
bool gives_way(const unit::unit_t& unit, const unit::unit_t& walker)
{
    return listed_in_swaps(unit, walker) && one_cell(unit) && one_cell(walker);
}

}  // namespace

bool walk_t::global_before_compute(target_list&)
{
    user->walk.reset();
    unit::unit_t& walker = *user->unit;
    if (refuse_held_user(*order, walker, *effect) || system == nullptr)
        return false;
    const stratum::horizontal_t start = walker.position();
    const stratum::horizontal_t offset = stratum::dir_offset(walker.dir);
    const std::int32_t cells = param_word(0) > 0 ? capped_cells(param_word(0)) : 0;
    stratum::horizontal_t end = probe(offset, cells);
    const remembered_cells_t remembered = unit_cells(*system);
    walk_with_exchanges(offset, cells);
    const bool exchanges_gained = point_distance(start, end) < point_distance(start, walker.position());
    std::map<std::int32_t, stratum::horizontal_t> swaps;
    if (exchanges_gained)
        end = walker.position();
    for (const auto& [unit, cell] : remembered) {
        if (unit->position() == cell)
            continue;
        if (exchanges_gained && listed_in_swaps(*unit, walker))
            swaps.emplace(static_cast<std::int32_t>(unit->serial), unit->position());
        unit->move_to(cell);
    }
    if (end == start)
        return false;
    user->walk = unit::walk_plan_t{point_distance(start, end), true, start, std::move(swaps)};
    return true;
}

stratum::horizontal_t walk_t::probe(stratum::horizontal_t offset, std::int32_t cells)
{
    unit::unit_t& walker = *user->unit;
    const stratum::horizontal_t start = walker.position();
    stratum::horizontal_t p = start;
    for (std::int32_t i = 0; i < cells && unit_fits_at(walker, step_from(p, offset), move_kind(walker)); ++i)
        p = step_from(p, offset);
    while (p != start && cell_taken(*system, p))
        p = {p.x - offset.x, p.z - offset.z};
    return p;
}

// A cell held by another unit is entered only by exchanging places with it; the walker never
// ends a step on someone else's cell, so carrying the plan out leaves every unit a cell of its own.
void walk_t::walk_with_exchanges(stratum::horizontal_t offset, std::int32_t cells)
{
    unit::unit_t& walker = *user->unit;
    for (std::int32_t i = 0; i < cells; ++i) {
        const stratum::horizontal_t here = walker.position();
        const stratum::horizontal_t next = step_from(here, offset);
        const std::shared_ptr<unit::unit_t> other = other_live_unit_at(*system, next, walker);
        if (!other) {
            if (!unit_fits_at(walker, next, move_kind(walker)))
                return;
            walker.move_to(next);
            continue;
        }
        if (!gives_way(*other, walker))
            return;
        other->move_to(here);
        if (!unit_fits_at(walker, next, move_kind(walker))) {
            other->move_to(next);
            return;
        }
        walker.move_to(next);
    }
}

void carry_out_walk(act::action_t& order, unit::unit_t& walker, const unit::walk_plan_t& plan)
{
    if (walker.owner == nullptr || walker.position() != plan.start)
        return;
    const stratum::horizontal_t offset = stratum::dir_offset(walker.dir);
    const stratum::horizontal_t end{plan.start.x + offset.x * plan.steps, plan.start.z + offset.z * plan.steps};
    for (const auto& [number, cell] : plan.swaps)
        if (const std::shared_ptr<unit::unit_t> ally = walker.owner->find_unit(static_cast<serial_t>(number))) {
            ally->move_to(cell);
            push_dash_actor(order, *ally, ally->dir, false);
        }
    walker.move_to(end);
    order.user.cells2 = walker.area();
    push_dash_actor(order, walker, walker.dir, player_bit(walker));
    update_hold_in_order({&order, nullptr}, walker);
}

}  // namespace rothmel::battle::logic
