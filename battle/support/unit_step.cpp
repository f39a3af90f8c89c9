/*
 * Moves a unit by one cell and, for a step that cannot be taken, finds what is in the way and
 * words it for the battle log. The two paths do not call each other: the step relies on
 * logic::can_step, while the blocker is worked out afresh from the floor and the areas of the
 * owner's units. A successful step changes the unit at once and leaves a move order in the
 * caller's list. The refusal path changes no position and only appends to the orders.
 */
#include "battle/support/unit_step.h"

#include <memory>

#include "base/debug_log.h"
#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/after_action.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/unit/unit.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kPassableCompanionBit = 0x02u;
// The demo's own battle messages for a refused step.
constexpr std::int32_t kBlockedByWallLine = 900;
constexpr std::int32_t kBlockedByUnseenLine = 901;
constexpr std::int32_t kBlockedByUnitLine = 902;

// Only odd directions are diagonals. The unit's whole area is shifted one turn to either side, so
// direction 3 tests 2 and 4, and one closed side is enough to bar the step.
bool corner_closed(const stratum::floor_t* floor, const unit::unit_t& unit, std::int32_t direction)
{
    if (direction % 2 == 0)
        return false;
    return !rect_all_open(floor, logic::moved_area(unit.area(), stratum::rotate_dir(direction, -1))) ||
           !rect_all_open(floor, logic::moved_area(unit.area(), stratum::rotate_dir(direction, 1)));
}

void note_companion_passed(system_t& system, const unit::unit_t& unit, stratum::horizontal_t to)
{
    // Only writes to the debug log. The unit is left out by its address, and a companion counts
    // only when its own position is exactly the target cell.
    for (const auto& [serial, other] : system.units)
        if (other && other.get() != &unit && (unit::friendly_byte(other->sides) & kPassableCompanionBit) != 0 &&
            other->position() == to)
            DebugPrintf("battle: unit 0x%08x steps onto companion 0x%08x, who makes way", static_cast<unsigned>(unit.race()),
                        static_cast<unsigned>(other->race()));
}

}  // namespace

bool step_unit_one_cell(system_t& system, unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction)
{
    // Taken before move_to, because the player's look around below needs the cell it came from as
    // well as the new one.
    const stratum::horizontal_t from = unit.position();
    const stratum::horizontal_t offset = stratum::dir_offset(direction);
    const stratum::horizontal_t to{from.x + offset.x, from.z + offset.z};
    // The unit's own rules, the ones its command was read with: the player walks onto a companion
    // it may pass, who then takes the cell the player left.
    if (!logic::can_step(unit, direction, logic::kStepOrdinary))
        return false;
    note_companion_passed(system, unit, to);
    const auto id = static_cast<std::int32_t>(unit.serial);
    auto move = std::make_shared<act::move_t>(id, Interface::cell_t{to.x, to.z}, direction, true);
    move->follow_unit = id;
    orders.push_back(move);
    unit.move_to(to);
    unit.dir = direction;
    // Comes after the move, so the player already stands on its new cell, and whatever the look
    // adds to the end of the list follows the move order.
    if (auto* player = dynamic_cast<unit::player_unit_t*>(&unit)) {
        unit::player_turn_observe(orders, *player, stratum::to_grid_no(to), stratum::to_grid_no(from), false, false);
        DebugPrintf("battle: the player steps to cell %d,%d facing %d", to.x, to.z, direction);
    }
    return true;
}

step_blocker_t step_blocker(unit::unit_t& unit, std::int32_t direction)
{
    // Without an owner there is no floor or unit list to ask, and a direction outside 0 to 7 has
    // no target. Both give the default answer: open, race 0.
    if (unit.owner == nullptr || direction < 0 || direction > 7)
        return {};
    const stratum::floor_t* floor = unit.owner->floor();
    const stratum::both_edge_t target = logic::moved_area(unit.area(), direction);
    // Tested before the units, so someone standing behind a closed corner is reported as a wall.
    if (!rect_all_open(floor, target) || corner_closed(floor, unit, direction))
        return {step_block_t::wall, 0};
    for (const auto& [serial, other] : unit.owner->units) {
        if (!other || other.get() == &unit || !cells_overlap(other->area(), target))
            continue;
        // The race is held back as 0 here, so the caller cannot name a unit the player does not
        // see.
        if (logic::is_hidden(*other))
            return {step_block_t::unseen_unit, 0};
        return {step_block_t::seen_unit, other->race()};
    }
    return {};
}

void append_blocked_step_line(act::order_list_t& orders, unit::unit_t& unit, std::int32_t direction)
{
    const step_blocker_t blocker = step_blocker(unit, direction);
    log_collector_t lines(unit.serial);
    switch (blocker.kind) {
    case step_block_t::wall: lines.add_message(kBlockedByWallLine, [](bttext_message_t&) {}); break;
    case step_block_t::unseen_unit: lines.add_message(kBlockedByUnseenLine, [](bttext_message_t&) {}); break;
    case step_block_t::seen_unit:
        // The lambda holds blocker by reference, which stays valid because blocker lives until
        // after the flush.
        lines.add_message(kBlockedByUnitLine, [&blocker](bttext_message_t& m) { bttext_put_unit(m, blocker.race); });
        break;
    case step_block_t::open: break;
    }
    lines.flush(orders);
}

}  // namespace rothmel::battle
