// The stage's stand-ins for the battle system's floor-item calls, until the battle system that
// owns them is built: an item put down lies on the cell it was given when that cell is open, and
// the player picks up what lies under it, the walk stopping at the first object that is not passed
// over; what fits into the bag goes there, the rest stays lying. Other units pick up nothing.
#pragma once

namespace rothmel::battle {

class system_t;

void fill_stage_floor_item_hooks(system_t& system);

}  // namespace rothmel::battle
