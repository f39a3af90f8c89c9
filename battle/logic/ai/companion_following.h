// How a companion keeps the chain together before it thinks of acting: it steps into the cell
// a unit ahead of it just left, steps off a cell it shares with units ahead of it, or walks
// towards the recent cells of its leader and of the units before it. Each makes one step at
// most and draws only from the companion's move engine.
#pragma once
#include <cstdint>

#include "battle/logic/ai/companion_situation.h"

namespace rothmel::battle::logic {

// -1 when the companion stepped into the cell `ahead` vacated this turn (or beside it, to leave
// the cell to a companion further up the chain), else 0. With the leader left behind and the
// companion already on that cell in a use-mode-2 pass, clears `moving`.
std::int32_t step_into_vacated(companion_situation_t& situation, unit::unit_t& ahead, bool with_chain_check);
// A stacked companion's step to the free neighbour cell nearest the player and its neighbours in
// the chain; false when no neighbour cell is open.
bool step_off_shared_cell(companion_situation_t& situation);
// A step towards the nearest of the trail cells: those of the companions ahead first, the
// player's after them.
bool follow_trail(companion_situation_t& situation);

}  // namespace rothmel::battle::logic
