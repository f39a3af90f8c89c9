// What actions and the skill execution share about units that move or change during a step:
// the special trap cell a unit may stand on, the held unit that follows its holder, and the
// list of units the skill execution looks at again after the action.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "battle/unit/unit_snapshot.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// Units that entered the battle or changed during the current step, oldest first; emptied by
// the skill execution and the unit reactions.
std::vector<std::weak_ptr<unit::unit_t>>& pending_units();
void queue_pending_unit(const std::shared_ptr<unit::unit_t>& unit);

// A one-cell area holding a trap of subtype 5.
bool unit_on_kind5_object(system_t& system, const stratum::both_edge_t& area);
// The same for the snapshot's unit where it stands now, asked again only after it moved.
bool on_kind5_object(unit::unit_snapshot_t& snapshot);

// After the holder moved: the unit it holds is put where it follows (the holder's own cell, or
// the cell of a larger holder nearest the held unit) and the callback hears of the move.
using follower_moved_t = std::function<void(unit::unit_t& follower, const stratum::both_edge_t& old_area)>;
void update_hold_after_move(unit::unit_t& holder, const follower_moved_t& moved);

}  // namespace rothmel::battle::logic
