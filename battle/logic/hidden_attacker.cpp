/*
 * Stores in an NPC's controller the cells of an attacker it could not see and, if it may react to
 * an opponent, its own cell, facing and turn.
 */
#include "battle/logic/hidden_attacker.h"

#include "battle/battle_system.h"
#include "battle/logic/controllers.h"
#include "battle/unit/npc_unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

void note_hidden_attacker(unit::unit_t& target, const unit::unit_t& user, bool reactions_allowed)
{
    if (dynamic_cast<unit::npc_unit_t*>(&target) == nullptr)
        return;
    ai_t& controller = target.ai();
    const stratum::both_edge_t& area = user.area();
    // The far edges are exclusive, so an area from (2, 3) to (4, 4) records (2, 3) and (3, 3).
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            record_cell(controller.search_cells, stratum::to_grid_no({x, z}), kSearchCellsLimit);
    // Side bytes are compared as zero or non-zero, since two different non-zero values mean the
    // same side.
    const bool other_side = (unit::friendly_byte(user.sides) != 0) != (unit::friendly_byte(target.sides) != 0);
    if (reactions_allowed && other_side && target.owner != nullptr)
        controller.seen_target.set(stratum::to_grid_no(target.position()), target.dir,
                                   static_cast<std::int32_t>(target.owner->turn.current));
}

}  // namespace rothmel::battle::logic
