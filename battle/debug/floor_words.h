// The developers' typed words that act on the floor (battle/debug/debug_words.h tests them while
// the Applications key is held), each writing the state header first:
//
//   <n>f     leave toward floor n of the dungeon's floor table ("3f": the first floor record at
//            or after the table's base plus 3 in the same thousand; refused off normal floors,
//            in the dungeon mode 2 and after a skip; "0f" does nothing)
//   win      leave by the floor's way-out trap, or else every enemy but the bosses falls
//   eye      every reveal bit at once; xmap xfoes xsnares xloot xspare xlast: one bit each (the
//            map, the enemies, the traps, the items and two spare ones), the radar marked anew
//   refresh  the player's and the companions' conditions shown again
//   dropanitem  an item of id 0x06000004 put down on the player's cell
//   itm trp  the floor's items, or its traps, laid again at their largest counts
//   route    the floor's route from the player to the cell under the pointer, into the log
#pragma once
#include <cstdint>

namespace rothmel::info {
struct floorinf_t;
}

namespace rothmel::battle {

class main_t;
class system_t;
struct driver_input_t;

// The floor record that "<n>f" leaves for from the current floor; none when the jump is refused.
const info::floorinf_t* floor_jump_target(const system_t& system, std::int64_t n);

// The floor jump and the winning word, which end the battle when they act: true then.
bool floor_jump_step(main_t& driver, driver_input_t& in);
bool victory_step(main_t& driver, driver_input_t& in);
// The other words above, which leave the battle running.
void floor_words_step(main_t& driver, driver_input_t& in);

}  // namespace rothmel::battle
