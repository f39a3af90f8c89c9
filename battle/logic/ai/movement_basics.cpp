/*
 * Gives the movement routines small lookups about rooms, floors and the basic attack, with missing
 * floors, owners and attacks turned into -1 or false. The attack tests share one pattern: the
 * watcher must perceive the unit, and for a reach test the attack's cells must also touch the
 * unit's area.
 */
#include "battle/logic/ai/movement_basics.h"

#include "battle/battle_system.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

std::int32_t room_of_point(const system_t& battle, stratum::horizontal_t point)
{
    const stratum::floor_t* floor = battle.floor();
    return floor != nullptr ? floor->room_index_at(point).first : -1;
}

std::int32_t room_of_unit(const unit::unit_t& unit)
{
    // A unit without an owning battle has no floor to ask, so it gets the same -1 as a point
    // outside any room.
    return unit.owner != nullptr ? room_of_point(*unit.owner, unit.position()) : -1;
}

std::int32_t floor_type_of(const system_t* battle)
{
    const info::floorinf_t* floor = battle != nullptr ? find_floor_record(battle->floor_id) : nullptr;
    return floor != nullptr ? fields::read_at<std::uint8_t>(*floor, 2) : -1;
}

bool is_corridor_cell(const stratum::floor_t* floor, stratum::horizontal_t point)
{
    // Without a floor the answer is false and no cell is read.
    if (floor == nullptr)
        return false;
    const stratum::floor_cell_t& cell = floor->cell(stratum::to_grid_no(point));
    // Room numbers of 0 and below both count as no room here.
    return cell.kind != ROGUE::kCellWall && cell.room <= 0;
}

std::int32_t movement_kind_of(std::int32_t step_mode) { return step_mode == 2 ? kStepGeneral : kStepOrdinary; }

// The cells are a snapshot of the watcher at the time of the call, so take a new one after it
// moves or turns. Without a basic attack they stay empty and the pointer null, which the threat
// test reads as no threat.
attack_reach_t basic_attack_reach(unit::unit_t& watcher)
{
    attack_reach_t reach;
    reach.attack = watcher.attack_skill().row;
    if (reach.attack != nullptr)
        reach.cells = unit_range_cells(watcher);
    return reach;
}

bool basic_attack_sees(unit::unit_t& watcher, unit::unit_t& unit)
{
    const info::skillinf_t* attack = watcher.attack_skill().row;
    return attack != nullptr && unit_visible_to(watcher, unit, skill_relation_kind(*attack));
}

// Works out the reach anew on each call; a loop over many placements should build it once and use
// the other overload.
bool basic_attack_threatens(unit::unit_t& watcher, unit::unit_t& unit)
{
    return basic_attack_threatens(watcher, basic_attack_reach(watcher), unit);
}

bool basic_attack_threatens(unit::unit_t& watcher, const attack_reach_t& reach, unit::unit_t& unit)
{
    // The null test must come first, because the relation and the line test both read the attack
    // row.
    return reach.attack != nullptr && unit_visible_to(watcher, unit, skill_relation_kind(*reach.attack)) &&
           rect_touches_cells(watcher, unit.area(), skill_line_test(*reach.attack), reach.cells);
}

// Uses the cells for the given direction instead of the present facing, so a turn can be tried out
// beforehand. They are computed last, only when the other unit is perceived.
bool basic_attack_reaches_in(unit::unit_t& unit, unit::unit_t& other, std::int32_t direction)
{
    const info::skillinf_t* attack = unit.attack_skill().row;
    return attack != nullptr && unit_visible_to(unit, other, skill_relation_kind(*attack)) &&
           rect_touches_cells(unit, other.area(), skill_line_test(*attack), unit_attack_cells(unit, direction));
}

}  // namespace rothmel::battle::logic
