// The developers' typed words that change the party's figures, each writing the state header
// first (battle/debug/debug_words.h tests them while the Applications key is held):
//
//   heal    the player's and every companion's HP, MP, TP and DP to their maxima
//   dying   the player's HP to 1          vdying  every companion's HP to 1
//   zeromp  zerodp  zerotp                the player's MP, DP or TP to 0
//   mpup    mpdn                          the maximum MP 2 more, or 2 less but never below 2
//   lvmx    the player and every companion at their level caps, then the heal
//   lvu     lvd                           the player's level 1 up or down, then the heal; both
//                                         start the level mode, in which lu and ld do the same
//                                         without the Applications key
//
// A difficulty with the switch that fixes levels keeps them, and heals. The HUD shows each change
// at once.
#pragma once

namespace rothmel::battle {

class main_t;
struct driver_input_t;

namespace unit {
class unit_t;
}

// The word typed matched one of the above and acted (the input then taken); without the key only
// the level mode's short words are tested.
bool party_words_step(main_t& driver, driver_input_t& in, bool key_held);

// What the heal and the near-death words do to each companion of the chain: its HP to its
// maximum, or to 1, with its panel and footer shown anew.
void restore_valet_hp(main_t& driver, unit::unit_t& valet);
void set_valet_hp_one(main_t& driver, unit::unit_t& valet);
// The companion's stored record at the companions' level cap, its best raised, its panel shown.
void raise_valet_to_max_level(main_t& driver, unit::unit_t& valet);

}  // namespace rothmel::battle
