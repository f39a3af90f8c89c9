// The developers' typed words in a battle: while the player has control and the Applications key
// is held, a word typed on the keyboard writes the battle's state into the debug log, ends the
// battle with a chosen result, or switches saving on in a battle that forbids it. Each change
// first writes the state header, so that the log shows where it was made. The words share the
// typed keys with the debug overlay's word, and work in every build, as that word does.
//
//   dmp   the state header and the dump of every unit
//   lose  defeat (result 3)     run   flee (result 1)     bye   leave (result 2)
//   next  advance to the next floor (result 4)
//   save  the save switch (refused in a battle whose script forbids saving)
//   and the words that act on the floor (battle/debug/floor_words.h) and that change the
//   party's figures (battle/debug/party_words.h)
//
// The same step offers the flight of a battle whose script allows it, with or without the key:
// the Escape key, the right button or the pad's second button ends it with result 1.
#pragma once
#include <cstdint>

namespace rothmel::battle {

class main_t;
class system_t;
struct driver_input_t;

// Saving allowed in a battle whatever its script forbids; for the process, never saved.
bool& battle_save_override();

// When the typed word matches: takes the input, plays the sound and stores the kind's result (1
// flee, 2 leave, 3 defeat with whether a boss lives, 4 advance with the value); false otherwise.
bool finish_with_result(system_t& system, driver_input_t& in, const char* word, std::int32_t kind, std::int32_t value);

// The words of one input step; true when the battle ended here (the driver has ended and the
// step must not go on).
bool debug_step(main_t& driver, driver_input_t& in);

}  // namespace rothmel::battle
