/*
 * Takes a reserving unit off the grid, brings a reserved one back and clears floor objects when
 * their reservation ends. install_reservation_steps puts these steps into the system's hooks,
 * which pick them by event and, on expiry, by the record's kind. Both ways of bringing a unit back
 * share place_returning_unit: within an action the result goes into the order's user record,
 * otherwise an immediate move is queued. In either case the unit is placed first, its chain
 * condition is let go next, and its area and facing are read last, so the presentation gets the
 * final position.
 */
#include "battle/logic/actions/reservation_returns.h"

#include "battle/act/battle_utilities.h"
#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/support/order_emission.h"
#include "battle/support/reservations.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

// Must stay negative: off_floor knows a departed unit by its negative low corner, and
// place_returning_unit lands only such units.
constexpr std::int32_t kOffMap = -100;

// One negative low coordinate is enough: a corner at (-1, 5) is off the floor, one at (0, 0) is on
// it.
bool off_floor(const unit::unit_t& unit) { return unit.area().lo.x < 0 || unit.area().lo.z < 0; }

stratum::horizontal_t saved_cell(const data::reserve_t& record)
{
    // The first two extra values are x and z. A record with fewer gives kMissing on both axes
    // instead of reading past the end.
    return record.more.size() >= 2 ? stratum::horizontal_t{record.more[0], record.more[1]}
                                   : stratum::horizontal_t{stratum::kMissing, stratum::kMissing};
}

std::shared_ptr<unit::unit_t> reserved_unit(const data::reserve_t& record, system_t& system)
{
    // Null when the system has no unit under the owner's number; both callers then do nothing.
    return system.find_unit(static_cast<serial_t>(reservation_owner(record)));
}

void drop_chain_condition(act::action_t& order, unit::unit_t& unit)
{
    // A unit without a lock chain leaves the order untouched.
    if (unit::lock_chain(unit))
        unit::release_chain_condition_in_action(order, unit);
}

void drop_chain_condition_in(act::order_list_t& orders, unit::unit_t& unit)
{
    // The same release when no action is at hand: null stands in for the action and the orders go
    // to the list.
    if (unit::lock_chain(unit))
        unit::release_chain_condition(orders, nullptr, unit);
}

void queue_imm_move(act::order_list_t& orders, const unit::unit_t& unit)
{
    // Area and facing are read here, so the unit must already stand where it is to be shown.
    orders.push_back(std::make_shared<act::imm_move_t>(static_cast<std::int32_t>(unit.serial),
                                                       Interface::cell_t{unit.area().lo.x, unit.area().lo.z}, unit.dir));
}

stratum::horizontal_t middle_of(const stratum::both_edge_t& area)
{
    // The halves round down from the low corner: 4 to 7 gives 4 + 3 / 2 = 5, the middle of cells
    // 4, 5 and 6, while 4 to 6 gives 5, the higher of two.
    return {area.lo.x + (area.hi.x - area.lo.x) / 2, area.lo.z + (area.hi.z - area.lo.z) / 2};
}

// Where a unit off the floor lands: the place when free, else the first free spiral cell around
// it in the search direction, else the place after all.
stratum::horizontal_t landing_cell(system_t& system, const unit::unit_t& unit, stratum::horizontal_t place,
                                   std::int32_t direction)
{
    if (cell_free_of_units(system, unit, place))
        return place;
    // Starts at 1 because the place itself was tested above; each offset is counted from the
    // place, not from the cell tried before.
    for (std::int32_t k = 1; k <= kReturnSpiralTries; ++k) {
        const stratum::horizontal_t offset = spiral_offset(k, direction);
        const stratum::horizontal_t cell{place.x + offset.x, place.z + offset.z};
        if (cell_free_of_units(system, unit, cell))
            return cell;
    }
    // The unit has to come back even on a crowded floor, so this cell has failed the test above
    // and callers cannot take the result as free.
    return place;
}

}  // namespace

removed_objects_t remove_floor_objects_of_kind(system_t& system, std::int32_t kind)
{
    removed_objects_t removed;
    // The walk consumes a copy of the entries, so the live index stays whole until all numbers are
    // collected.
    std::vector<unit::lower_cell_index_t::entry_t> walk = system.lowers.entries();
    for (std::size_t i = 0; i < walk.size();) {
        const unit::lower_ptr object = walk[i].object;
        // An object without a record is kept whatever the kind asked for. An entry with no object
        // at all falls through and leaves the copy without giving a number.
        if (object && (object->record == nullptr || object->record->id != kind)) {
            ++i;
            continue;
        }
        if (object)
            removed.numbers.push_back(static_cast<std::int32_t>(object->serial));
        // The last entry fills the gap and i stays put, so the moved entry is looked at next. With
        // A, B, C, D all of the kind, the numbers come out as A, D, C, B.
        walk[i] = walk.back();
        walk.pop_back();
    }
    for (const std::int32_t number : removed.numbers)
        system.lowers.erase_entries_with_key(static_cast<serial_t>(number));
    removed.any = !removed.numbers.empty();
    return removed;
}

void emit_del_unit_actors(const data::reserve_t& record, act::order_list_t& orders, system_t& system)
{
    // The objects have already left the index when their orders are queued.
    for (const std::int32_t number : remove_floor_objects_of_kind(system, reservation_object_type(record)).numbers)
        orders.push_back(make_del_unit_actor(static_cast<serial_t>(number)));
}

void move_unit_off_map(act::action_t& order, unit::unit_t& unit)
{
    // Acts only on the very object its owner has registered under that number; a copy or a unit
    // without an owner changes neither itself nor the order.
    if (unit.owner == nullptr || unit.owner->find_unit(unit.serial).get() != &unit)
        return;
    // Let go before the move, while the unit still has its area on the floor.
    drop_chain_condition(order, unit);
    unit.move_to({kOffMap, kOffMap});
    order.user.facing = unit.dir;
    // Read after move_to, so the record carries the area off the map and not the cell the unit
    // left.
    order.user.cells2 = unit.area();
}

bool cell_free_of_units(system_t& system, const unit::unit_t& unit, stratum::horizontal_t cell)
{
    const info::unitinf_t* row = unit.record;
    // A unit without a record finds no cell free, which makes landing_cell fall back to the place
    // it was given.
    if (row == nullptr || !is_rect_passable(system, cell, row->id, row->size, row->type, false, nullptr))
        return false;
    // The unit itself is not left out of the walk, so asking about a cell it already covers gives
    // false.
    for (const auto& [serial, other] : system.units) {
        if (!other)
            continue;
        const stratum::both_edge_t& area = other->area();
        // The high edge is outside the area: 4 to 6 covers 4 and 5, and a cell at 6 is free of
        // that unit.
        if (cell.x >= area.lo.x && cell.x < area.hi.x && cell.z >= area.lo.z && cell.z < area.hi.z)
            return false;
    }
    return true;
}

return_placement_t place_returning_unit(const data::reserve_t& record, system_t& system, unit::unit_t& unit,
                                        const std::optional<stratum::both_edge_t>& wanted)
{
    // Landing and turning are separate steps, each with its own flag. A unit on the floor with no
    // wanted area passes both by and comes back unchanged, with both flags false.
    return_placement_t placement;
    if (off_floor(unit)) {
        const stratum::horizontal_t saved = saved_cell(record);
        const stratum::horizontal_t place = wanted ? middle_of(*wanted) : saved;
        std::int32_t direction = unit.dir;
        // The way from the saved cell to the wanted one sets where the spiral search begins. Equal
        // cells give no direction, so the unit's own facing serves instead.
        if (wanted && place != saved)
            direction = act::dir8_from_offset(static_cast<float>(place.x - saved.x), static_cast<float>(place.z - saved.z));
        unit.move_to(landing_cell(system, unit, place, direction));
        placement.moved = true;
    }
    // Compared after the landing, so a unit that landed exactly on the wanted area is not turned.
    if (wanted && *wanted != unit.area()) {
        const stratum::float_point_t from = stratum::rect_center(unit.area());
        const stratum::float_point_t to = stratum::rect_center(*wanted);
        const float dx = to.x - from.x;
        const float dz = to.z - from.z;
        if (dx != 0.0f && dz != 0.0f) {
            const std::int32_t facing = act::dir8_from_offset(dx, dz);
            if (facing != unit.dir) {
                unit.dir = facing;
                placement.turned = true;
            }
        }
    }
    return placement;
}

void return_reserved_unit(const data::reserve_t& record, act::action_t& order, system_t& system)
{
    const std::shared_ptr<unit::unit_t> unit = reserved_unit(record, system);
    if (!unit)
        return;
    const return_placement_t placement = place_returning_unit(record, system, *unit, std::nullopt);
    drop_chain_condition(order, *unit);
    // A unit that was still on the floor has not moved, and the order keeps the area it already
    // had.
    if (placement.moved)
        order.user.cells2 = unit->area();
    if (placement.turned)
        order.user.facing = unit->dir;
}

void erase_units_step(const data::reserve_t& record, act::order_list_t& orders, system_t& system)
{
    const std::shared_ptr<unit::unit_t> unit = reserved_unit(record, system);
    if (!unit)
        return;
    const return_placement_t placement = place_returning_unit(record, system, *unit, std::nullopt);
    drop_chain_condition_in(orders, *unit);
    // The chain condition is released even for a unit that never left; the move order is queued
    // only when something changed.
    if (placement.moved || placement.turned)
        queue_imm_move(orders, *unit);
}

void install_reservation_steps(system_t& system)
{
    system_hooks_t& hooks = system.hooks;
    // The hooks that need the system hold it by reference, so they must not be called once it is
    // gone.
    hooks.reservation_depart.set([](unit::unit_t& unit, act::action_t& order) { move_unit_off_map(order, unit); });
    hooks.reservation_return.set(
        [&system](const data::reserve_t& record, act::action_t& order) { return_reserved_unit(record, order, system); });
    hooks.remove_objects_of_record.set(
        [&system](std::int32_t kind) { return remove_floor_objects_of_kind(system, kind).numbers; });
    hooks.reservation_expired.set([&system](const data::reserve_t& record, act::order_list_t& orders) {
        // A record of any other kind expires without a step here.
        if (record.kind == kObjectReservation)
            emit_del_unit_actors(record, orders, system);
        else if (record.kind == kDepartureReservation)
            erase_units_step(record, orders, system);
    });
}

}  // namespace rothmel::battle::logic
